// The rules git does not know: ".ignore" files, hidden names, the user's
// exclusions, and where git's own rules stop applying.

#include "core/search/ignore_dir.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/search/ignore_fixture.h"

namespace vem::core::search {
namespace {

struct Decision {
  IgnoreMatch::Kind kind;
  std::string line;  // the deciding line's text; empty for none or a hidden name
  bool operator==(const Decision&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Decision& d) {
  const char* kinds[] = {"none", "ignored", "included"};
  return out << kinds[static_cast<int>(d.kind)] << " [" << d.line << "]";
}

constexpr auto kNone = IgnoreMatch::Kind::None;
constexpr auto kIgnored = IgnoreMatch::Kind::Ignored;
constexpr auto kIncluded = IgnoreMatch::Kind::Included;

// Walks from `root` towards `relative` as a walker would, entering folders
// that are not ignored, and gives the decision that stops it or the one for
// the path itself.
Decision decide(const std::shared_ptr<const IgnoreDir>& root, std::string_view relative) {
  std::shared_ptr<const IgnoreDir> dir = root;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = relative.find('/', start);
    const std::string name(relative.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    const std::string entry = dir->path() + "/" + name;
    const IgnoreMatch match = dir->match(entry, std::filesystem::is_directory(entry));
    if (match.ignored() || slash == std::string_view::npos) {
      return {match.kind, match.rule != nullptr ? match.rule->text : ""};
    }
    dir = dir->child(name);
    start = slash + 1;
  }
}

struct Case {
  std::string path;
  Decision expected;
};

struct Scenario {
  std::string name;
  std::map<std::string, std::string> files;  // written below the temporary folder
  std::vector<std::string> tree;             // made below the walk root
  std::vector<std::string> repositories;     // folders given a ".git" folder
  IgnoreOptions options;
  std::vector<std::string> exclusions;  // exclude globs
  std::vector<Case> cases;
  std::string root = "proj";
};

std::vector<Scenario> scenarios() {
  return {
      {
          ".ignore applies outside a repository, .gitignore does not",
          {{"proj/.gitignore", "a.txt\n"}, {"proj/.ignore", "b.txt\n"}},
          {"a.txt", "b.txt"},
          {},
          {},
          {},
          {{"a.txt", {kNone, ""}}, {"b.txt", {kIgnored, "b.txt"}}},
      },
      {
          ".ignore files come before .gitignore files at any depth",
          {
              {"proj/.ignore", "!x.txt\n*.md\n"},
              {"proj/sub/.gitignore", "x.txt\ny.txt\n"},
              {"proj/sub/.ignore", "!*.md\n"},
          },
          {"sub/x.txt", "sub/y.txt", "a.md", "sub/a.md"},
          {"proj"},
          {},
          {},
          {
              {"sub/x.txt", {kIncluded, "!x.txt"}},
              {"sub/y.txt", {kIgnored, "y.txt"}},
              {"a.md", {kIgnored, "*.md"}},
              {"sub/a.md", {kIncluded, "!*.md"}},
          },
      },
      {
          "ignore files of the folders above the root",
          {{".ignore", "p.txt\n"}, {"outer/.gitignore", "q.txt\n"}},
          {"p.txt", "q.txt", "d/p.txt"},
          {"outer"},
          {},
          {},
          {
              {"p.txt", {kIgnored, "p.txt"}},
              {"d/p.txt", {kIgnored, "p.txt"}},
              {"q.txt", {kIgnored, "q.txt"}},
          },
          "outer/proj",
      },
      {
          "a nested repository ends the outer repository's rules",
          {
              {"proj/.gitignore", "*.txt\n"},
              {"proj/inner/.gitignore", "*.md\n"},
              {"proj/inner/.git/info/exclude", "*.log\n"},
              {"proj/.git/info/exclude", "*.cfg\n"},
          },
          {"a.txt", "inner/a.txt", "inner/a.md", "inner/a.log", "inner/a.cfg", "a.cfg"},
          {"proj", "proj/inner"},
          {},
          {},
          {
              {"a.txt", {kIgnored, "*.txt"}},
              {"inner/a.txt", {kNone, ""}},
              {"inner/a.md", {kIgnored, "*.md"}},
              {"inner/a.log", {kIgnored, "*.log"}},
              {"inner/a.cfg", {kNone, ""}},
              {"a.cfg", {kIgnored, "*.cfg"}},
          },
      },
      {
          "the global file applies only inside a repository",
          {{"home/.config/git/ignore", "g.txt\n"}},
          {"plain/g.txt", "repo/g.txt"},
          {"proj/repo"},
          {},
          {},
          {{"plain/g.txt", {kNone, ""}}, {"repo/g.txt", {kIgnored, "g.txt"}}},
      },
      {
          "hidden names are skipped unless an ignore file takes them back",
          {{"proj/.ignore", "!.keep\n"}},
          {".env", ".keep", ".cache/x", "a/.b/c", "visible"},
          {},
          {.skip_hidden = true},
          {},
          {
              {".env", {kIgnored, ""}},
              {".keep", {kIncluded, "!.keep"}},
              {".cache/x", {kIgnored, ""}},
              {"a/.b/c", {kIgnored, ""}},
              {"visible", {kNone, ""}},
          },
      },
      {
          "hidden names are walked when not skipped",
          {},
          {".env", ".cache/x"},
          {},
          {},
          {},
          {{".env", {kNone, ""}}, {".cache/x", {kNone, ""}}},
      },
      {
          "exclusions come first and are anchored at the walk root",
          {{"proj/.ignore", "!a.txt\n"}},
          {"a.txt", "top.txt", "sub/top.txt", "build/o", "sub/build", "logs/x"},
          {},
          {},
          {"*.txt", "/top.txt", "build/", "logs"},
          {
              {"a.txt", {kIgnored, "!*.txt"}},
              {"top.txt", {kIgnored, "!/top.txt"}},
              {"sub/top.txt", {kIgnored, "!*.txt"}},
              {"build/o", {kIgnored, "!build/"}},
              {"sub/build", {kNone, ""}},
              {"logs/x", {kIgnored, "!logs"}},
          },
      },
      {
          "without ignore files only exclusions and hidden names count",
          {{"proj/.gitignore", "a\n"}, {"proj/.ignore", "b\n"}, {"proj/.git/info/exclude", "c\n"}},
          {"a", "b", "c", "d", ".e"},
          {"proj"},
          {.skip_hidden = true, .ignore_files = false},
          {"d"},
          {
              {"a", {kNone, ""}},
              {"b", {kNone, ""}},
              {"c", {kNone, ""}},
              {"d", {kIgnored, "!d"}},
              {".e", {kIgnored, ""}},
          },
      },
      {
          "a .git file points to the git folder and its common folder",
          {
              {"proj/.git", "gitdir: ../gitdirs/proj\n"},
              {"gitdirs/proj/commondir", "../common\n"},
              {"gitdirs/common/info/exclude", "from_common\n"},
              {"proj/sub/.git", "gitdir:../../gitdirs/sub\r\n"},
              {"gitdirs/sub/info/exclude", "from_sub\n"},
          },
          {"from_common", "sub/from_sub", "sub/from_common"},
          {},
          {},
          {},
          {
              {"from_common", {kIgnored, "from_common"}},
              {"sub/from_sub", {kIgnored, "from_sub"}},
              {"sub/from_common", {kNone, ""}},
          },
      },
  };
}

TEST(IgnoreDir, DecidesEachScenario) {
  for (const Scenario& scenario : scenarios()) {
    SCOPED_TRACE(scenario.name);
    fixtures::TempTree tree;
    for (const std::string& repo : scenario.repositories)
      tree.mkdir(repo + "/.git");
    for (const auto& [path, text] : scenario.files)
      tree.write(path, text);
    for (const std::string& entry : scenario.tree)
      tree.make({scenario.root + "/" + entry});

    std::shared_ptr<ExclusionRules> exclusions;
    if (!scenario.exclusions.empty()) {
      exclusions = std::make_shared<ExclusionRules>();
      ASSERT_TRUE(exclusions->add_globs(scenario.exclusions).has_value());
    }
    const auto env = fixtures::lookup(fixtures::isolated_env(tree / "home"));
    const auto root = IgnoreDir::root(tree / scenario.root, scenario.options, exclusions, env);
    for (const Case& c : scenario.cases) {
      EXPECT_EQ(decide(root, c.path), c.expected) << c.path;
    }
  }
}

TEST(IgnoreDir, ChildrenShareTheirParentsAndOutliveTheWalk) {
  fixtures::TempTree tree;
  tree.write("proj/.ignore", "*.tmp\n");
  tree.write("proj/a/b/.ignore", "!keep.tmp\n");
  std::shared_ptr<const IgnoreDir> deep;
  {
    const auto root = IgnoreDir::root(tree / "proj", IgnoreOptions{}, nullptr,
                                      fixtures::lookup(fixtures::isolated_env(tree / "home")));
    deep = root->child("a")->child("b");
  }
  EXPECT_EQ(deep->path(), (tree / "proj/a/b").string());
  EXPECT_TRUE(deep->match(deep->path() + "/x.tmp", false).ignored());
  EXPECT_EQ(deep->match(deep->path() + "/keep.tmp", false).kind, kIncluded);
}

TEST(IgnoreDir, MissingRootStillDecidesByExclusions) {
  fixtures::TempTree tree;
  auto exclusions = std::make_shared<ExclusionRules>();
  ASSERT_TRUE(exclusions->add("*.o").has_value());
  const auto root = IgnoreDir::root(tree / "missing/../gone", IgnoreOptions{}, exclusions,
                                    fixtures::lookup(fixtures::isolated_env(tree / "home")));
  EXPECT_EQ(root->path(), (tree / "gone").string());
  EXPECT_TRUE(root->match(root->path() + "/x.o", false).ignored());
  EXPECT_FALSE(root->match(root->path() + "/x.c", false).ignored());
}

TEST(IgnoreDir, BrokenIgnoreFilesArePassedOver) {
  fixtures::TempTree tree;
  tree.mkdir("proj/.ignore");  // a folder where a file was expected
  tree.write("elsewhere", "linked\n");
  tree.symlink("../elsewhere", "proj/sub/.ignore");
  tree.mkdir("proj/fifo");
  ASSERT_EQ(::mkfifo((tree / "proj/fifo/.ignore").c_str(), 0600), 0);
  tree.make({"proj/sub/linked", "proj/fifo/x"});
  const auto root = IgnoreDir::root(tree / "proj", IgnoreOptions{}, nullptr,
                                    fixtures::lookup(fixtures::isolated_env(tree / "home")));
  EXPECT_EQ(decide(root, "sub/linked").kind, kNone);
  EXPECT_EQ(decide(root, "fifo/x").kind, kNone);
}

}  // namespace
}  // namespace vem::core::search
