// "branches.json" and "keymap.json": records kept as read and written whole.

#include <string>

#include <gtest/gtest.h>

#include "core/config/branch_prefs.h"
#include "core/config/config_store.h"
#include "core/json/parse.h"
#include "core/support/files.h"
#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"

namespace vem::core::config {
namespace {

using test::files::read_file;
using test::files::write_file;

TEST(BranchPrefs, BothListsAreAlwaysWritten) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  write_file(dir / "branches.json", R"({"repos": {
      "/r": {"favorites": ["dev", "dev"], "other": 1},
      "/e": {},
      "/x": {"unfavorites": ["a"]},
      "/x": {"unfavorites": ["origin/master"]}}})");
  const BranchPrefs prefs = store.load_branch_prefs();
  EXPECT_EQ(prefs.repos.at("/r").favorites, (std::vector<std::string>{"dev", "dev"}));
  EXPECT_TRUE(prefs.repos.at("/e").favorites.empty());
  EXPECT_EQ(prefs.repos.at("/x").unfavorites, std::vector<std::string>{"origin/master"});

  ASSERT_TRUE(store.save_branch_prefs(prefs).has_value());
  EXPECT_EQ(read_file(dir / "branches.json"), R"({
  "repos": {
    "/e": {
      "favorites": [],
      "unfavorites": []
    },
    "/r": {
      "favorites": [
        "dev",
        "dev"
      ],
      "unfavorites": []
    },
    "/x": {
      "favorites": [],
      "unfavorites": [
        "origin/master"
      ]
    }
  }
})");
}

TEST(BranchPrefs, InvalidFilesGiveNoMarks) {
  for (const char* text : {R"({"repos": {"/r": []}})", R"({"repos": {"/r": {"favorites": [1]}}})",
                           R"({"repos": {"/r": {"favorites": [], "favorites": []}}})"}) {
    SCOPED_TRACE(text);
    test::TempTree dir;
    test::LogCapture log;
    write_file(dir / "branches.json", text);
    EXPECT_EQ(ConfigStore(dir.path()).load_branch_prefs(), BranchPrefs{});
    EXPECT_TRUE(log.contains({"config file is invalid; preserved a copy"}));
  }
}

TEST(KeymapFile, ValuesAreKeptAsTheyAre) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  EXPECT_TRUE(store.load_keymap().empty());
  ASSERT_TRUE(store.save_keymap({}).has_value());
  EXPECT_EQ(read_file(dir / "keymap.json"), "{}");
  EXPECT_TRUE(store.load_keymap().empty());

  write_file(dir / "keymap.json",
             R"({"z.cmd": 5, "a.cmd": ["ctrl+a", "ctrl+b"], "m.cmd": null, "a.cmd": "ctrl+k"})");
  const KeymapEntries entries = store.load_keymap();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries.at("a.cmd"), json::Value("ctrl+k"));
  ASSERT_TRUE(store.save_keymap(entries).has_value());
  EXPECT_EQ(read_file(dir / "keymap.json"), R"({
  "a.cmd": "ctrl+k",
  "m.cmd": null,
  "z.cmd": 5
})");
}

TEST(KeymapFile, OnlyAnObjectIsAKeymap) {
  for (const char* text : {"[]", "\"a\"", "1", "true", "null"}) {
    SCOPED_TRACE(text);
    test::TempTree dir;
    test::LogCapture log;
    write_file(dir / "keymap.json", text);
    EXPECT_TRUE(ConfigStore(dir.path()).load_keymap().empty());
    EXPECT_TRUE(log.contains({"config file is invalid; preserved a copy"}));
  }
}

}  // namespace
}  // namespace vem::core::config
