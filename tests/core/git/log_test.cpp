#include "core/git/log.h"

#include <gtest/gtest.h>

#include "core/git/git_test_repo.h"
#include "core/git/graph.h"

namespace vem::core::git::log {
namespace {

using test::await_task;
using test::GitRepo;

const std::string kA(40, 'a');
const std::string kB(40, 'b');

std::string record(std::initializer_list<std::string_view> fields) {
  std::string text;
  for (const auto field : fields) {
    text += field;
    text.push_back('\0');
  }
  return text;
}

TEST(ParseLog, Records) {
  EXPECT_TRUE(parse_log("", {}).value().empty());
  EXPECT_TRUE(parse_log("\n", {}).value().empty());
  const std::string id64(64, 'C');
  LabelMap labels{{kA, {Tag{"v1"}}}};
  const std::string output = record({kA, kB + " " + id64, "Ada", "a@x", "+1700000000", "Merge"}) +
                             record({"\n\n" + kB, "", "B\xff", "b@x", "abc", "root"}) +
                             record({id64, "", "C", "c@x", "-5", ""}) + "\n";
  auto commits = parse_log(output, labels);
  ASSERT_TRUE(commits) << commits.error().to_string();
  ASSERT_EQ(commits->size(), 3u);
  EXPECT_EQ((*commits)[0],
            (LogCommit{kA, {kB, id64}, "Ada", "a@x", 1700000000, "Merge", {Tag{"v1"}}}));
  EXPECT_EQ((*commits)[1], (LogCommit{kB, {}, "B\uFFFD", "b@x", 0, "root", {}}));
  EXPECT_EQ((*commits)[2].time, -5);
}

TEST(ParseLog, MalformedPagesAreRejectedWhole) {
  struct Case {
    std::string output;
    std::string reason;
  };
  const std::vector<Case> cases{
      {record({std::string(39, 'a'), "", "a", "e", "1", "s"}), "object name"},
      {record({std::string(39, 'a') + "g", "", "a", "e", "1", "s"}), "object name"},
      {record({kA, "", "a", "e", "1", "s"}) + record({kB, "", "a", "e"}), "short record"},
  };
  for (const Case& c : cases) {
    auto commits = parse_log(c.output, {});
    ASSERT_FALSE(commits);
    EXPECT_EQ(commits.error().to_string(), "git failed: unexpected log output: " + c.reason);
  }
}

TEST(ParseNameStatus, Entries) {
  using std::string_literals::operator""s;
  EXPECT_EQ(parse_name_status("R087\0old.txt\0new.txt\0"s),
            (std::vector<ChangedFile>{{"new.txt", "old.txt", ChangeKind::Renamed}}));
  EXPECT_EQ(parse_name_status("M\0a\0U\0b\0D\0c\0"s),
            (std::vector<ChangedFile>{{"a", std::nullopt, ChangeKind::Modified},
                                      {"c", std::nullopt, ChangeKind::Deleted}}));
  EXPECT_EQ(parse_name_status("T\0t\0\nC50\0x\0y\0A\0"s),
            (std::vector<ChangedFile>{{"t", std::nullopt, ChangeKind::TypeChanged},
                                      {"y", "x", ChangeKind::Copied}}));
  EXPECT_TRUE(parse_name_status("R100\0only-old\0"s).empty());
}

TEST(EscapeRegex, EscapesOnlyTheMetacharacters) {
  EXPECT_EQ(escape_regex("a.b(c)"), "a\\.b\\(c\\)");
  EXPECT_EQ(escape_regex("x-y fünf"), "x-y fünf");
  EXPECT_EQ(escape_regex("\\^$|?*+[]{}"), "\\\\\\^\\$\\|\\?\\*\\+\\[\\]\\{\\}");
}

TEST(RefLabel, Order) {
  std::vector<RefLabel> labels{Tag{"release-1"}, Remote{"origin/main"}, Branch{"main", false},
                               Branch{"dev", false}, Head{}};
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<RefLabel>{Head{}, Branch{"dev"}, Branch{"main"},
                                           Remote{"origin/main"}, Tag{"release-1"}}));
  EXPECT_LT(RefLabel(Branch{"ma"}), RefLabel(Branch{"main"}));
  EXPECT_LT(RefLabel(Branch{"x", false}), RefLabel(Branch{"x", true}));
}

TEST(LogPage, EmptyRepositories) {
  GitRepo repo;
  EXPECT_TRUE(await_task(log_page(repo.root(), 0, 500, {})).value().empty());
  repo.commit_file("f", "1\n", "one");
  repo.git({"switch", "-q", "--orphan", "empty"});
  auto page = await_task(log_page(repo.root(), 0, 500, {}));
  ASSERT_TRUE(page) << page.error().to_string();
  ASSERT_EQ(page->size(), 1u);
  EXPECT_EQ((*page)[0].refs, (std::vector<RefLabel>{Branch{"main", false}}));
}

TEST(LogPage, LabelsFiltersAndPaging) {
  GitRepo repo;
  const std::string first = repo.commit_file("a.txt", "1\n", "first (a.*)");
  repo.git({"tag", "-a", "-m", "note", "v1"});
  repo.write("b.txt", "2\n");
  repo.git({"add", "b.txt"});
  repo.git({"commit", "-q", "--author", "C++ Dev <dev@example.com>", "-m", "second"});
  const std::string second = repo.head();
  repo.git({"update-ref", "refs/remotes/origin/main", second});
  repo.git({"symbolic-ref", "refs/remotes/origin/HEAD", "refs/remotes/origin/main"});
  auto page = await_task(log_page(repo.root(), 0, 500, {}));
  ASSERT_TRUE(page) << page.error().to_string();
  ASSERT_EQ(page->size(), 2u);
  EXPECT_EQ((*page)[0].hash, second);
  EXPECT_EQ((*page)[0].parents, (std::vector<std::string>{first}));
  EXPECT_EQ((*page)[0].refs, (std::vector<RefLabel>{Branch{"main", true}, Remote{"origin/main"}}));
  EXPECT_EQ((*page)[1].refs, (std::vector<RefLabel>{Tag{"v1"}}));

  repo.git({"switch", "-q", "--detach", "HEAD"});
  page = await_task(log_page(repo.root(), 0, 1, {}));
  ASSERT_TRUE(page);
  ASSERT_EQ(page->size(), 1u);
  EXPECT_EQ((*page)[0].refs,
            (std::vector<RefLabel>{Head{}, Branch{"main", false}, Remote{"origin/main"}}));
  page = await_task(log_page(repo.root(), 1, 1, {}));
  ASSERT_EQ(page.value().size(), 1u);
  EXPECT_EQ((*page)[0].hash, first);

  LogFilter message;
  message.message = "A.*";
  page = await_task(log_page(repo.root(), 0, 500, message));
  ASSERT_EQ(page.value().size(), 1u);
  EXPECT_EQ((*page)[0].hash, first);
  LogFilter author;
  author.author = "c++";
  page = await_task(log_page(repo.root(), 0, 500, author));
  ASSERT_EQ(page.value().size(), 1u);
  EXPECT_EQ((*page)[0].hash, second);
  // Both filters at once: the author still matches literally.
  author.message = "SECOND";
  page = await_task(log_page(repo.root(), 0, 500, author));
  ASSERT_EQ(page.value().size(), 1u);
  EXPECT_EQ((*page)[0].hash, second);
  author.message = "";
  author.author = "";
  EXPECT_EQ(await_task(log_page(repo.root(), 0, 500, author)).value().size(), 2u);
  LogFilter path;
  path.path = "a.txt";
  page = await_task(log_page(repo.root(), 0, 500, path));
  ASSERT_EQ(page.value().size(), 1u);
  EXPECT_EQ((*page)[0].hash, first);
  for (const std::string& bad : std::vector<std::string>{"", "/a.txt"}) {
    path.path = bad;
    EXPECT_EQ(await_task(log_page(repo.root(), 0, 500, path)).error().to_string(),
              "invalid argument: invalid path: " + bad);
  }
  LogFilter revision;
  revision.revisions = {"-x"};
  EXPECT_EQ(await_task(log_page(repo.root(), 0, 500, revision)).error().to_string(),
            "invalid argument: '-x' is not a tag, branch or commit.");
}

TEST(LogLookups, ResolveAndChangedFiles) {
  GitRepo repo;
  const std::string first = repo.commit_file("a.txt", "1\n", "first");
  repo.git({"mv", "a.txt", "b.txt"});
  repo.git({"commit", "-q", "-m", "move"});
  EXPECT_EQ(await_task(resolve_commit(repo.root(), "  main \n")).value(), repo.head());
  EXPECT_EQ(await_task(resolve_commit(repo.root(), "nope")).value(), std::nullopt);
  const std::string tree = repo.git({"rev-parse", "HEAD^{tree}"}).substr(0, 40);
  EXPECT_EQ(await_task(resolve_commit(repo.root(), tree)).value(), std::nullopt);
  EXPECT_EQ(await_task(resolve_commit(repo.root(), " -x")).error().to_string(),
            "invalid argument: '-x' is not a tag, branch or commit.");
  EXPECT_EQ(await_task(changed_files(repo.root(), first, "HEAD")).value(),
            (std::vector<ChangedFile>{{"b.txt", "a.txt", ChangeKind::Renamed}}));
  EXPECT_EQ(await_task(changed_files(repo.root(), "-a", "-b")).error().to_string(),
            "invalid argument: '-a' is not a tag, branch or commit.");
  repo.write("b.txt", "changed\n");
  EXPECT_EQ(await_task(changed_files_to_worktree(repo.root(), "HEAD")).value(),
            (std::vector<ChangedFile>{{"b.txt", std::nullopt, ChangeKind::Modified}}));
}

}  // namespace
}  // namespace vem::core::git::log

namespace vem::core::git::log {
namespace {

TEST(LogPage, GraphOfARepositoryWithMerges) {
  GitRepo repo;
  repo.commit_file("f", "1\n", "root");
  repo.git({"switch", "-q", "-c", "side"});
  repo.commit_file("s", "1\n", "side");
  repo.git({"switch", "-q", "main"});
  repo.commit_file("m", "1\n", "main");
  repo.git({"merge", "-q", "--no-edit", "side"});
  auto page = await_task(log_page(repo.root(), 0, 500, {}));
  ASSERT_TRUE(page) << page.error().to_string();
  ASSERT_EQ(page->size(), 4u);
  graph::GraphBuilder builder;
  std::vector<graph::GraphRow> rows;
  for (const LogCommit& commit : *page)
    rows.push_back(builder.push(commit.hash, commit.parents));
  EXPECT_EQ((*page)[0].parents.size(), 2u);
  EXPECT_EQ(rows[0].width(), 2u);
  EXPECT_EQ(rows[0].segments.size(), 2u);
  // The two lines meet again at the root, in lane 0.
  EXPECT_EQ(rows[3].lane, 0);
  EXPECT_EQ(rows[3].width(), 2u);
  EXPECT_EQ(rows[3].segments.size(), 2u);
}

}  // namespace
}  // namespace vem::core::git::log
