// "run-history.json": recording and forgetting lines, the cleaning on load, and
// the changes that re-read the file first.

#include "core/config/run_history.h"

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/config/config_store.h"
#include "core/support/config_files.h"
#include "core/support/files.h"
#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"

namespace vem::core::config {
namespace {

namespace fs = std::filesystem;
using test::files::inode_of;
using test::files::read_file;
using test::files::write_file;
using Lines = std::vector<std::string>;

TEST(RunHistory, RecordKeepsTrimmedValidLinesMostRecentFirst) {
  struct Case {
    const char* name;
    Lines before;
    std::string line;
    Lines after;  // empty: the project has no entry
  };
  const std::vector<Case> cases = {
      {"trimmed", {}, "  ls -la \t", {"ls -la"}},
      {"again with blanks", {"make", "ls -la"}, " ls -la ", {"ls -la", "make"}},
      {"only blanks", {}, " \u00A0 ", {}},
      {"tab inside", {}, "a\tb", {}},
      {"newline inside", {}, "a\nb", {}},
      {"C1 control inside", {}, "a\u0085b", {}},
      {"4097 bytes after trimming", {}, " " + std::string(4097, 'x') + " ", {}},
      {"4096 bytes", {}, std::string(4096, 'x'), {std::string(4096, 'x')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunHistory history;
    if (!c.before.empty()) history.projects["/p"] = c.before;
    history.record("/p", c.line);
    EXPECT_EQ(history.projects.contains("/p"), !c.after.empty());
    EXPECT_EQ(history.recent("/p"), c.after);
  }
}

TEST(RunHistory, TwentyFirstLinePushesOutTheOldest) {
  RunHistory history;
  for (int i = 0; i < 21; ++i)
    history.record("/p", fmt::format("cmd {}", i));
  const Lines lines = history.recent("/p");
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines.front(), "cmd 20");
  EXPECT_EQ(lines.back(), "cmd 1");
}

TEST(RunHistory, ForgetComparesExactly) {
  RunHistory history;
  history.projects["/p"] = {"make", "ls"};
  history.projects["/empty"] = {};
  EXPECT_FALSE(history.forget("/absent", "make"));
  EXPECT_FALSE(history.forget("/p", " make"));
  EXPECT_FALSE(history.forget("/empty", "make"));
  EXPECT_FALSE(history.projects.contains("/empty"));
  EXPECT_TRUE(history.forget("/p", "make"));
  EXPECT_EQ(history.recent("/p"), Lines{"ls"});
  EXPECT_TRUE(history.forget("/p", "ls"));
  EXPECT_FALSE(history.projects.contains("/p"));
}

TEST(RunHistory, LoadCleansWhatItReads) {
  Lines twenty_five;
  for (int i = 0; i < 25; ++i)
    twenty_five.push_back(fmt::format("\"cmd {}\"", i));
  const std::string file = fmt::format(
      R"({{"version": 7, "later": 1, "projects": {{
        "/a": ["make", "make", " make", "", "x\ty"],
        "/b": [{}],
        "/c": [" only bad "],
        "/d": []
      }}}})",
      fmt::join(twenty_five, ", "));
  test::TempTree dir;
  write_file(dir / "run-history.json", file);
  const ConfigStore store(dir.path());
  const RunHistory history = store.load_run_history();
  EXPECT_EQ(history.version, 1u);
  EXPECT_EQ(history.recent("/a"), Lines{"make"});
  const Lines b = history.recent("/b");
  ASSERT_EQ(b.size(), 20u);
  EXPECT_EQ(b.front(), "cmd 0");
  EXPECT_EQ(b.back(), "cmd 19");
  EXPECT_EQ(history.projects.size(), 2u);

  ASSERT_TRUE(store.save_private("run-history.json", history).has_value());
  EXPECT_TRUE(read_file(dir / "run-history.json").starts_with("{\n  \"version\": 1,\n"));
  EXPECT_EQ(test::files::permissions_of(dir / "run-history.json"), 0600u);
}

TEST(RunHistory, InvalidFilesStartEmpty) {
  for (const char* text : {R"({"version": -1})", R"({"projects": {"/a": "make"}})",
                           R"({"projects": {"/a": [1]}})", R"({"projects": [], "projects": {}})"}) {
    SCOPED_TRACE(text);
    test::TempTree dir;
    test::LogCapture log;
    write_file(dir / "run-history.json", text);
    EXPECT_EQ(ConfigStore(dir.path()).load_run_history(), RunHistory{});
    EXPECT_TRUE(log.contains({"config file is invalid; preserved a copy"}));
    EXPECT_FALSE(fs::exists(dir / "run-history.json"));
  }
}

TEST(RunHistory, ChangesReadTheFileAndWriteOnlyWhenSomethingChanged) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  RunHistory history;
  history.record("/a", "make");
  history.record("/a", "ls");
  history.record("/b", "make");
  ASSERT_TRUE(store.save_private("run-history.json", history).has_value());
  const auto inode = inode_of(dir / "run-history.json");

  EXPECT_EQ(store.forget_run("/a", " ls"), false);
  EXPECT_EQ(store.clear_runs("/none"), 0u);
  EXPECT_EQ(inode_of(dir / "run-history.json"), inode);

  EXPECT_EQ(store.forget_run("/b", "make"), true);
  EXPECT_FALSE(store.load_run_history().projects.contains("/b"));
  EXPECT_EQ(read_file(dir / "run-history.json").find("/b"), std::string::npos);

  EXPECT_EQ(store.clear_runs("/a"), 2u);
  EXPECT_EQ(read_file(dir / "run-history.json"), "{\n  \"version\": 1,\n  \"projects\": {}\n}");
}

TEST(RunHistory, FailedChangeReturnsTheSaveErrorAndKeepsTheFile) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  const std::string text = R"({"projects": {"/a": ["make"]}})";
  write_file(dir / "run-history.json", text);
  // A folder where the save's temporary file must be made new.
  fs::create_directory(test::next_tmp_path(store, "run-history.json"));
  const Result<std::size_t> cleared = store.clear_runs("/a");
  ASSERT_FALSE(cleared.has_value());
  EXPECT_EQ(cleared.error().to_string(), "I/O error: File exists (os error 17)");
  EXPECT_EQ(read_file(dir / "run-history.json"), text);
}

}  // namespace
}  // namespace vem::core::config
