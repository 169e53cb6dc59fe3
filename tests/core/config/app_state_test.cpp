// "state.json": its written form, the gaps of older files, invalid files, and
// the two list operations.

#include "core/config/app_state.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/config/config_store.h"
#include "core/support/files.h"
#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"

namespace vem::core::config {
namespace {

namespace fs = std::filesystem;
using test::files::names_in;
using test::files::read_file;
using test::files::write_file;

std::vector<std::string> paths_of(const std::vector<RecentProject>& projects) {
  std::vector<std::string> paths;
  for (const RecentProject& project : projects)
    paths.push_back(project.path);
  return paths;
}

TEST(AppState, DefaultRecordIsWrittenWithNullAndEmptyLists) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  ASSERT_TRUE(store.save_state(AppState{}).has_value());
  EXPECT_EQ(read_file(dir / "state.json"), R"({
  "layout": {
    "sidebarVisible": true,
    "sidebarWidth": 280,
    "panelVisible": true,
    "panelHeight": 260,
    "panelMaximized": false,
    "activeTool": "project",
    "agentsVisible": false,
    "agentsWidth": 320
  },
  "recentWorkspaces": [],
  "lastWorkspace": null,
  "recentProjects": [],
  "openProjects": []
})");
}

TEST(AppState, RecentProjectsRoundTripWithTheirOptionalKeys) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  AppState state;
  state.layout.active_tool = "git";
  state.recent_workspaces = {"/a", "/b"};
  state.last_workspace = "/a";
  RecentProject& a = state.recent_projects.emplace_back();
  a.path = "/a";
  a.name = "Alpha";
  a.last_opened = 1700000000;
  a.window = WindowGeometry{.x = 10.5f, .y = -3, .width = 1280, .height = 800.25f};
  state.recent_projects.emplace_back().path = "/b";
  state.open_projects = {"/a", "/b"};

  ASSERT_TRUE(store.save_state(state).has_value());
  const std::string text = read_file(dir / "state.json");
  EXPECT_NE(text.find(R"("recentProjects": [
    {
      "path": "/a",
      "name": "Alpha",
      "lastOpened": 1700000000,
      "window": {
        "x": 10.5,
        "y": -3.0,
        "width": 1280.0,
        "height": 800.25,
        "maximized": false
      }
    },
    {
      "path": "/b",
      "lastOpened": 0
    }
  ],)"),
            std::string::npos)
      << text;
  EXPECT_EQ(store.load_state(), state);
}

TEST(AppState, FilesAreReadLenientlyAndOlderFilesFilled) {
  struct Case {
    const char* name;
    const char* text;
    std::function<void(AppState&)> expect;
  };
  const std::vector<Case> cases = {
      {"older file with workspaces only",
       R"({"recentWorkspaces": ["/a", "/b"], "lastWorkspace": "/b"})",
       [](AppState& s) {
         s.recent_workspaces = {"/a", "/b"};
         s.last_workspace = "/b";
         s.recent_projects.emplace_back().path = "/a";
         s.recent_projects.emplace_back().path = "/b";
         s.open_projects = {"/b"};
       }},
      {"partial layout", R"({"layout": {"sidebarWidth": 400}, "later": true})",
       [](AppState& s) { s.layout.sidebar_width = 400; }},
      {"null as absent",
       R"({"lastWorkspace": null, "recentProjects": [{"path": "/p", "name": null, "window": null}]})",
       [](AppState& s) { s.recent_projects.emplace_back().path = "/p"; }},
      {"window without maximized",
       R"({"recentProjects": [{"path": "/p", "window": {"x": 1, "y": 2, "width": 3, "height": 4}}]})",
       [](AppState& s) {
         s.recent_projects.emplace_back().path = "/p";
         s.recent_projects[0].window = WindowGeometry{.x = 1, .y = 2, .width = 3, .height = 4};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempTree dir;
    write_file(dir / "state.json", c.text);
    AppState expected;
    c.expect(expected);
    EXPECT_EQ(ConfigStore(dir.path()).load_state(), expected);
    EXPECT_EQ(read_file(dir / "state.json"), c.text);
  }
}

TEST(AppState, InvalidFilesGiveTheDefaults) {
  const std::vector<std::string> invalid = {
      "{",
      R"({"recentProjects": [{"path": "/p", "window": {"x": 1, "y": 2}}]})",
      R"({"recentProjects": [{"name": "no path"}]})",
      R"({"recentWorkspaces": null})",
      R"({"layout": null})",
      R"({"openProjects": 3})",
      R"({"layout": {"sidebarWidth": 1, "sidebarWidth": 2}})",
      R"({"recentProjects": [{"path": "/p", "lastOpened": -1}]})",
  };
  for (const std::string& text : invalid) {
    SCOPED_TRACE(text);
    test::TempTree dir;
    test::LogCapture log;
    write_file(dir / "state.json", text);
    EXPECT_EQ(ConfigStore(dir.path()).load_state(), AppState{});
    EXPECT_TRUE(log.contains({"config file is invalid; preserved a copy"}));
    const std::vector<std::string> names = names_in(dir.path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with("state.json.corrupt-")) << names[0];
  }
}

TEST(AppState, TouchMovesAProjectToTheFrontAndKeepsWhatItKnew) {
  AppState state;
  for (const char* path : {"/c", "/b", "/a"})
    state.touch_recent(path);
  state.recent_projects[2].name = "C";
  state.recent_projects[2].window = WindowGeometry{.width = 700, .height = 500};

  state.touch_recent("/c");
  EXPECT_EQ(state.recent_workspaces, (std::vector<std::string>{"/c", "/a", "/b"}));
  EXPECT_EQ(paths_of(state.recent_projects), (std::vector<std::string>{"/c", "/a", "/b"}));
  EXPECT_EQ(state.recent_projects[0].name, "C");
  EXPECT_EQ(state.recent_projects[0].window, (WindowGeometry{.width = 700, .height = 500}));
  EXPECT_GT(state.recent_projects[0].last_opened, 1600000000u);
  EXPECT_EQ(state.last_workspace, "/c");
}

TEST(AppState, RecentListsKeepTheirLimits) {
  AppState state;
  for (int i = 0; i < 51; ++i)
    state.touch_recent(fmt::format("/p{}", i));
  ASSERT_EQ(state.recent_workspaces.size(), 15u);
  EXPECT_EQ(state.recent_workspaces.front(), "/p50");
  EXPECT_EQ(state.recent_workspaces.back(), "/p36");
  ASSERT_EQ(state.recent_projects.size(), 50u);
  EXPECT_EQ(state.recent_projects.front().path, "/p50");
  EXPECT_EQ(state.recent_projects.back().path, "/p1");
}

TEST(AppState, RemoveForgetsAProjectEverywhere) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  AppState state;
  state.touch_recent("/b");
  state.touch_recent("/a");
  state.open_projects = {"/a", "/b"};
  state.remove_recent("/a");
  EXPECT_EQ(state.recent_workspaces, std::vector<std::string>{"/b"});
  EXPECT_EQ(paths_of(state.recent_projects), std::vector<std::string>{"/b"});
  EXPECT_EQ(state.open_projects, std::vector<std::string>{"/b"});
  EXPECT_FALSE(state.last_workspace.has_value());

  ASSERT_TRUE(store.save_state(state).has_value());
  EXPECT_NE(read_file(dir / "state.json").find(R"("lastWorkspace": null,)"), std::string::npos);
}

}  // namespace
}  // namespace vem::core::config
