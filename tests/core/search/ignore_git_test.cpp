// The ignore rules against git itself: real trees with ignore files at
// several levels, and for every path the deciding line must be the one
// `git check-ignore -v` names, and the verdict of is_ignored git's.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/search/ignore_fixture.h"
#include "core/search/is_ignored.h"

namespace vem::core::search {
namespace {

struct Expectation {
  std::string path;  // relative to the walk root
  bool ignored;
};

struct GitIgnoreScenario {
  std::string name;
  // Files to write, relative to the temporary folder; the repository is
  // "repo" and the home folder "home".
  std::map<std::string, std::string> files;
  // Entries to make below the walk root: a trailing "/" makes a folder.
  std::vector<std::string> tree;
  std::vector<Expectation> expectations;
  std::string root = "repo";  // where the walk starts
};

std::vector<GitIgnoreScenario> git_ignore_scenarios() {
  return {
      {
          "line forms of one file",
          {{"repo/.gitignore",
            "# comments and blank lines count in the line numbers\n"
            "\n"
            "*.log\n"
            "!keep.log\n"
            "/root_only.txt\n"
            "build/\n"
            "docs/*.tmp\n"
            "**/gen\n"
            "cache/**\n"
            "a/**/z\n"
            "\\#hash\n"
            "\\!bang\n"
            "trail\\ \n"
            "spaces   \n"
            "[abc]x.c\n"
            "[!abc]y.c\n"
            "[a-c][0-9].h\n"
            "?q.txt\n"
            "lit[[:digit:]].d\n"
            "deep/\n"
            "!deep/keep\n"
            "*.o\n"
            "!*.o/\n"
            "crlf\r\n"
            "[unclosed\n"
            "tail\\\n"}},
          {"x.log",
           "keep.log",
           "sub/x.log",
           "sub/keep.log",
           "root_only.txt",
           "sub/root_only.txt",
           "build/o.txt",
           "sub/build/o.txt",
           "notdir/build",
           "docs/a.tmp",
           "docs/sub/a.tmp",
           "sub/docs/a.tmp",
           "gen/x",
           "a/b/gen/x",
           "cache/x",
           "cache/d/y",
           "a/z",
           "a/b/z",
           "a/b/c/z",
           "b/a/z",
           "#hash",
           "!bang",
           "trail ",
           "trail",
           "spaces",
           "spaces ",
           "ax.c",
           "dx.c",
           "ay.c",
           "dy.c",
           "b7.h",
           "d7.h",
           "1q.txt",
           "12q.txt",
           "lit1.d",
           "lita.d",
           "deep/keep",
           "deep/other",
           "obj.o",
           "dir.o/file",
           "crlf",
           "[unclosed",
           "u",
           "tail"},
          {
              {"x.log", true},
              {"keep.log", false},
              {"sub/x.log", true},
              {"sub/keep.log", false},
              {"root_only.txt", true},
              {"sub/root_only.txt", false},
              {"build", true},
              {"build/o.txt", true},
              {"sub/build/o.txt", true},
              {"notdir/build", false},
              {"docs/a.tmp", true},
              {"docs/sub/a.tmp", false},
              {"sub/docs/a.tmp", false},
              {"gen/x", true},
              {"a/b/gen/x", true},
              {"cache", false},
              {"cache/x", true},
              {"cache/d/y", true},
              {"a/z", true},
              {"a/b/z", true},
              {"a/b/c/z", true},
              {"b/a/z", false},
              {"#hash", true},
              {"!bang", true},
              {"trail ", true},
              {"trail", false},
              {"spaces", true},
              {"spaces ", false},
              {"ax.c", true},
              {"dx.c", false},
              {"ay.c", false},
              {"dy.c", true},
              {"b7.h", true},
              {"d7.h", false},
              {"1q.txt", true},
              {"12q.txt", false},
              {"lit1.d", true},
              {"lita.d", false},
              {"deep", true},
              {"deep/keep", true},
              {"deep/other", true},
              {"obj.o", true},
              {"dir.o", false},
              {"dir.o/file", false},
              {"crlf", true},
              {"[unclosed", false},
              {"u", false},
              {"tail", false},
          },
      },
      {
          "nested files, the exclude file and the global file",
          {
              {".gitignore", "outer_rule\n"},
              {"repo/.gitignore",
               "*.tmp\n!important.tmp\nlogs/\n!logs/keep.txt\n/top\nmid/*.dat\n"},
              {"repo/sub/.gitignore", "!*.tmp\nonly_in_sub\n/anch\nx/y\n!/top\n"},
              {"repo/sub/deeper/.gitignore", "*.tmp\n"},
              {"repo/logs/.gitignore", "!*\n"},
              {"repo/.git/info/exclude", "from_exclude\n*.swp\n!global_back\n"},
              {"home/.config/git/ignore", "global_only\n*.swp\nglobal_back\n"},
          },
          {"a.tmp",
           "important.tmp",
           "sub/a.tmp",
           "sub/deeper/a.tmp",
           "logs/keep.txt",
           "logs/other",
           "sub/logs/x",
           "top",
           "sub/top",
           "anch",
           "sub/anch",
           "sub/q/anch",
           "x/y",
           "sub/x/y",
           "sub/q/x/y",
           "mid/a.dat",
           "mid/b/a.dat",
           "only_in_sub",
           "sub/only_in_sub",
           "sub/deeper/only_in_sub",
           "from_exclude",
           "sub/from_exclude",
           "x.swp",
           "global_only",
           "sub/global_only",
           "global_back",
           "outer_rule"},
          {
              {"a.tmp", true},
              {"important.tmp", false},
              {"sub/a.tmp", false},
              {"sub/deeper/a.tmp", true},
              {"logs/keep.txt", true},
              {"logs/other", true},
              {"sub/logs/x", true},
              {"top", true},
              {"sub/top", false},
              {"anch", false},
              {"sub/anch", true},
              {"sub/q/anch", false},
              {"x/y", false},
              {"sub/x/y", true},
              {"sub/q/x/y", false},
              {"mid/a.dat", true},
              {"mid/b/a.dat", false},
              {"only_in_sub", false},
              {"sub/only_in_sub", true},
              {"sub/deeper/only_in_sub", true},
              {"from_exclude", true},
              {"sub/from_exclude", true},
              {"x.swp", true},
              {"global_only", true},
              {"sub/global_only", true},
              {"global_back", false},
              {"outer_rule", false},
          },
      },
      {
          "core.excludesFile in the user's settings",
          {
              {"home/.gitconfig", "[user]\n\tname = x\n[Core]\n\texcludesFile = ~/my-ignores\n"},
              {"home/my-ignores", "secret*\n"},
              {"home/.config/git/ignore", "xdg_only\n"},
          },
          {"secret.txt", "xdg_only"},
          {{"secret.txt", true}, {"xdg_only", false}},
      },
      {
          "a walk that starts below the top of the repository",
          {
              {"repo/.gitignore", "*.gen\n/sub/local\n!sub/keep.gen\n"},
              {"repo/sub/.gitignore", "/inner\n"},
              {"repo/.git/info/exclude", "/sub/excluded\n"},
          },
          {"a.gen", "keep.gen", "local", "inner", "d/inner", "excluded"},
          {
              {"a.gen", true},
              {"keep.gen", false},
              {"local", true},
              {"inner", true},
              {"d/inner", false},
              {"excluded", true},
          },
          "repo/sub",
      },
  };
}

TEST(IgnoreRulesAgainstGit, EveryPathIsDecidedByGitsLine) {
  for (const GitIgnoreScenario& scenario : git_ignore_scenarios()) {
    SCOPED_TRACE(scenario.name);
    fixtures::TempTree tree;
    const auto env = fixtures::isolated_env(tree / "home");
    const auto repo = tree / "repo";
    fixtures::git_init(repo, env);
    for (const auto& [path, text] : scenario.files)
      tree.write(path, text);
    const auto root = tree / scenario.root;
    for (const std::string& entry : scenario.tree) {
      tree.make({scenario.root + "/" + entry});
    }

    // git sees the paths from the top of the repository.
    const std::string below_top =
        scenario.root == "repo" ? "" : scenario.root.substr(std::string("repo/").size()) + "/";
    std::vector<std::string> git_paths;
    for (const Expectation& e : scenario.expectations)
      git_paths.push_back(below_top + e.path);
    const auto verdicts = fixtures::git_check_ignore(repo, env, git_paths);

    for (const Expectation& e : scenario.expectations) {
      SCOPED_TRACE(e.path);
      const auto verdict = verdicts.find(below_top + e.path);
      ASSERT_NE(verdict, verdicts.end());
      EXPECT_EQ(verdict->second.ignored(), e.ignored) << "git: " << verdict->second.rule;
      EXPECT_EQ(fixtures::walk_decision(root, e.path, repo, fixtures::lookup(env)),
                verdict->second.rule);
      EXPECT_EQ(is_ignored(root, e.path, fixtures::lookup(env)), e.ignored);
    }
  }
}

// A linked worktree's ".git" is a file naming its git folder, whose
// "commondir" leads to the main repository's info/exclude; and git does not
// follow a ".gitignore" that is a symbolic link.
TEST(IgnoreRulesAgainstGit, LinkedWorktreesAndLinkedIgnoreFiles) {
  fixtures::TempTree tree;
  const auto env = fixtures::isolated_env(tree / "home");
  const auto repo = tree / "repo";
  fixtures::git_init(repo, env);
  auto result = fixtures::run_git(repo, env,
                                  {"-c", "user.name=t", "-c", "user.email=t@t", "commit", "-q",
                                   "--allow-empty", "-m", "start"});
  ASSERT_EQ(result.status, 0) << result.err;
  result = fixtures::run_git(repo, env, {"worktree", "add", "-q", "../wt"});
  ASSERT_EQ(result.status, 0) << result.err;
  ASSERT_TRUE(std::filesystem::is_regular_file(tree / "wt/.git"));

  tree.write("repo/.git/info/exclude", "from_exclude\n");
  tree.write("wt/.gitignore", "from_gitignore\n");
  tree.write("linked-rules", "through_link\n");
  tree.symlink("../../linked-rules", "wt/sub/.gitignore");
  tree.make({"wt/from_exclude", "wt/from_gitignore", "wt/sub/through_link", "wt/other"});

  const std::vector<Expectation> expectations = {
      {"from_exclude", true},
      {"from_gitignore", true},
      {"sub/through_link", false},
      {"other", false},
  };
  std::vector<std::string> paths;
  for (const Expectation& e : expectations)
    paths.push_back(e.path);
  const auto wt = tree / "wt";
  const auto verdicts = fixtures::git_check_ignore(wt, env, paths);
  for (const Expectation& e : expectations) {
    SCOPED_TRACE(e.path);
    const auto verdict = verdicts.find(e.path);
    ASSERT_NE(verdict, verdicts.end());
    EXPECT_EQ(verdict->second.ignored(), e.ignored) << "git: " << verdict->second.rule;
    EXPECT_EQ(fixtures::walk_decision(wt, e.path, wt, fixtures::lookup(env)), verdict->second.rule);
    EXPECT_EQ(is_ignored(wt, e.path, fixtures::lookup(env)), e.ignored);
  }
}

}  // namespace
}  // namespace vem::core::search
