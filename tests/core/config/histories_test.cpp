// "recent-files.json", "search-history.json" and "command-history.json": the
// rules of their entries, the cleaning on load and the private saves.

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/config/command_history.h"
#include "core/config/config_store.h"
#include "core/config/recent_files.h"
#include "core/config/search_history.h"
#include "core/support/files.h"
#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"

namespace vem::core::config {
namespace {

namespace fs = std::filesystem;
using test::files::read_file;
using test::files::write_file;
using Lines = std::vector<std::string>;

// `count` distinct JSON texts made from `pattern` with their number.
std::string json_texts(std::string_view pattern, int count) {
  Lines texts;
  for (int i = 0; i < count; ++i)
    texts.push_back(fmt::format("\"{}\"", fmt::format(fmt::runtime(pattern), i)));
  return fmt::format("{}", fmt::join(texts, ", "));
}

TEST(RecentFiles, RecordTakesOnlyRelativePathsOfPlainParts) {
  const std::vector<std::string> refused = {
      "/abs/path", "", std::string(4097, 'a'), "a\nb", "dir/", "a//b", "a/../b", "./a", "..", "a/.",
      "tab\there"};
  for (const std::string& path : refused) {
    RecentFiles files;
    EXPECT_FALSE(files.record("/p", path)) << path;
    EXPECT_TRUE(files.projects.empty()) << path;
  }
  for (const std::string& path : {std::string(4096, 'a'), std::string("src/main file.cpp"),
                                  std::string("a\\b/.hidden/..x/x..")}) {
    RecentFiles files;
    EXPECT_TRUE(files.record("/p", path)) << path;
    EXPECT_EQ(files.recent("/p"), Lines{path});
  }
}

TEST(RecentFiles, RecordMovesAPathToTheFrontWithinTheLimit) {
  RecentFiles files;
  for (const char* path : {"c", "b", "a"})
    files.record("/p", path);
  EXPECT_FALSE(files.record("/p", "a"));
  EXPECT_TRUE(files.record("/p", "c"));
  EXPECT_EQ(files.recent("/p"), (Lines{"c", "a", "b"}));
  EXPECT_EQ(files.recent("/other"), Lines{});

  for (int i = 0; i < 51; ++i)
    files.record("/q", fmt::format("f{}", i));
  const Lines paths = files.recent("/q");
  ASSERT_EQ(paths.size(), 50u);
  EXPECT_EQ(paths.front(), "f50");
  EXPECT_EQ(paths.back(), "f1");
}

TEST(RecentFiles, LoadCleansEachList) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  write_file(dir / "recent-files.json",
             fmt::format(R"({{"version": 4, "projects": {{"/p": ["/etc/x", "a/b", "a/b", {}],
                             "/q": ["../up"]}}}})",
                         json_texts("f{}", 60)));
  const RecentFiles files = store.load_recent_files();
  EXPECT_EQ(files.version, 1u);
  const Lines paths = files.recent("/p");
  ASSERT_EQ(paths.size(), 50u);
  EXPECT_EQ(paths[0], "a/b");
  EXPECT_EQ(paths[1], "f0");
  EXPECT_EQ(paths[49], "f48");
  EXPECT_FALSE(files.projects.contains("/q"));

  ASSERT_TRUE(store.save_recent_files(files).has_value());
  EXPECT_EQ(test::files::permissions_of(dir / "recent-files.json"), 0600u);
  EXPECT_EQ(store.load_recent_files(), files);
}

TEST(SearchHistory, LoadKeepsQueriesOfOneToAThousandBytes) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  write_file(dir / "search-history.json",
             fmt::format(R"({{"projects": {{"/p": ["", "{}", "a\tb", "a\tb", {}]}}}})",
                         std::string(1001, 'q'), json_texts("query {}", 25)));
  const SearchHistory history = store.load_search_history();
  const Lines& queries = history.projects.at("/p");
  ASSERT_EQ(queries.size(), 20u);
  EXPECT_EQ(queries[0], "a\tb");
  EXPECT_EQ(queries[1], "query 0");
  EXPECT_EQ(queries[19], "query 18");

  ASSERT_TRUE(store.save_search_history(history).has_value());
  EXPECT_EQ(test::files::permissions_of(dir / "search-history.json"), 0600u);
}

TEST(SearchHistory, RemovingDeletesTheFileAndSucceedsWhenItIsGone) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  ASSERT_TRUE(store.save_search_history(SearchHistory{}).has_value());
  ASSERT_TRUE(store.remove_search_history().has_value());
  EXPECT_FALSE(fs::exists(dir / "search-history.json"));
  EXPECT_TRUE(store.remove_search_history().has_value());

  fs::create_directories(dir / "search-history.json" / "inside");
  const Status removed = store.remove_search_history();
  ASSERT_FALSE(removed.has_value());
  EXPECT_TRUE(removed.error().is<CoreError::Io>());
}

TEST(CommandHistory, KeyShape) {
  struct Case {
    std::string text;
    bool shape;
  };
  const std::vector<Case> cases = {
      {"workbench.clearCommandHistory", true},
      {"a.b", true},
      {"...", true},
      {"noDot", false},
      {"a.", false},
      {std::string(50, 'a') + "." + std::string(50, 'b'), false},
      {std::string(49, 'a') + "." + std::string(50, 'b'), true},
      {"a.b-c", false},
      {"a.b_c", false},
      {"a.b c", false},
      {"a.\u00E9", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(command_key_shape(c.text), c.shape) << c.text;
  }
}

TEST(CommandHistory, RecordMovesACommandToTheFrontWithItsNewTime) {
  CommandHistory history;
  history.record("a.one", 1);
  history.record("a.two", 2);
  history.record("bad", 3);
  history.record("a.one", 0);
  EXPECT_EQ(history.entries, (std::vector<CommandUse>{{"a.one", 0}, {"a.two", 2}}));

  for (int i = 0; i < 50; ++i)
    history.record(fmt::format("c.c{}", i), 10 + i);
  ASSERT_EQ(history.entries.size(), 50u);
  EXPECT_EQ(history.entries.front().command, "c.c49");
  EXPECT_EQ(history.entries.back().command, "c.c0");
}

TEST(CommandHistory, LoadDropsLaterDuplicatesThenSortsByTime) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  write_file(dir / "command-history.json", R"({"version": 9, "entries": [
      {"command": "x.x", "at": 5}, {"command": "y.y", "at": 9}, {"command": "x.x", "at": 20},
      {"command": "no-shape.x", "at": 30}, {"command": "z.z"}, {"command": "w.w", "at": 9}]})");
  const CommandHistory history = store.load_command_history();
  EXPECT_EQ(history.version, 1u);
  EXPECT_EQ(history.entries,
            (std::vector<CommandUse>{{"y.y", 9}, {"w.w", 9}, {"x.x", 5}, {"z.z", 0}}));

  ASSERT_TRUE(store.save_command_history(history).has_value());
  EXPECT_EQ(test::files::permissions_of(dir / "command-history.json"), 0600u);
  EXPECT_TRUE(read_file(dir / "command-history.json").starts_with(R"({
  "version": 1,
  "entries": [
    {
      "command": "y.y",
      "at": 9
    },)"));
}

TEST(Histories, InvalidFilesStartEmpty) {
  struct Case {
    const char* file;
    const char* text;
  };
  const Case cases[] = {
      {"command-history.json", R"({"entries": [{"at": 1}]})"},
      {"command-history.json", R"({"entries": [{"command": "a.b", "at": -1}]})"},
      {"command-history.json", R"({"entries": {}})"},
      {"recent-files.json", R"({"projects": {"/p": [1]}})"},
      {"recent-files.json", R"({"version": 1.5})"},
      {"search-history.json", R"({"projects": {"/p": "q"}})"},
      {"search-history.json", R"({"version": 1, "version": 1})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    test::TempTree dir;
    test::LogCapture log;
    const ConfigStore store(dir.path());
    write_file(dir / c.file, c.text);
    EXPECT_EQ(store.load_command_history(), CommandHistory{});
    EXPECT_EQ(store.load_recent_files(), RecentFiles{});
    EXPECT_EQ(store.load_search_history(), SearchHistory{});
    EXPECT_TRUE(log.contains({"config file is invalid; preserved a copy", c.file}));
    EXPECT_FALSE(fs::exists(dir / c.file));
  }
}

}  // namespace
}  // namespace vem::core::config
