// The saved view state record: its text form, unknown keys, cleaning and equality.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/read.h"
#include "core/json/write.h"
#include "core/project/project.h"
#include "core/support/temp_tree.h"

namespace vem::core::project {
namespace {

Result<ProjectState> read_state(std::string_view text) {
  return json::read<ProjectState>(text);
}

std::string written(const ProjectState& state) {
  return json::write(state, {.final_newline = true}).value();
}

TEST(ProjectStateFile, EmptyObjectIsTheDefaultAndWritesThreeKeys) {
  const Result<ProjectState> state = read_state("{}");
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(*state, ProjectState{});
  EXPECT_EQ(written(*state), "{\n  \"version\": 1,\n  \"tabs\": [],\n  \"terminals\": []\n}\n");
}

TEST(ProjectStateFile, RoundTripKeepsUnknownKeysInByteOrder) {
  const char* const text = R"({
  "zeta": 1,
  "version": 3,
  "explorer": {"selected": ["b", "a"], "extra": true, "focus": "b"},
  "alpha": {"list": [1, 2.5, "x", null], "nested": {"b": 1, "a": 2}},
  "layout": {"sidebarWidth": 400},
  "bookmarks": [{"line": 4, "path": "x.c", "note": "dropped"}],
  "activeTerminal": 0,
  "terminals": [{"kind": {"type": "shell"}}],
  "tabs": [{"path": "x.c", "line": 2}],
  "activeTab": "x.c"
})";
  const Result<ProjectState> state = read_state(text);
  ASSERT_TRUE(state.has_value()) << state.error().to_string();
  EXPECT_EQ(state->version, 3u);
  ASSERT_TRUE(state->layout.has_value());
  EXPECT_EQ(state->layout->sidebar_width, 400u);
  EXPECT_EQ(state->layout->panel_height, 260u);
  EXPECT_EQ(state->others.size(), 2u);

  const char* const expected = R"({
  "version": 3,
  "tabs": [
    {
      "path": "x.c",
      "line": 2,
      "column": 0,
      "scrollLine": 0
    }
  ],
  "activeTab": "x.c",
  "layout": {
    "sidebarVisible": true,
    "sidebarWidth": 400,
    "panelVisible": true,
    "panelHeight": 260,
    "panelMaximized": false,
    "activeTool": "project",
    "agentsVisible": false,
    "agentsWidth": 320
  },
  "terminals": [
    {
      "cwd": "",
      "kind": {
        "type": "shell"
      }
    }
  ],
  "activeTerminal": 0,
  "bookmarks": [
    {
      "path": "x.c",
      "line": 4
    }
  ],
  "explorer": {
    "selected": [
      "b",
      "a"
    ],
    "focus": "b"
  },
  "alpha": {
    "list": [
      1,
      2.5,
      "x",
      null
    ],
    "nested": {
      "a": 2,
      "b": 1
    }
  },
  "zeta": 1
}
)";
  EXPECT_EQ(written(*state), expected);
  // What was written reads back as the same state.
  EXPECT_EQ(read_state(written(*state)).value(), *state);
}

TEST(ProjectStateFile, NullStandsForAbsentOnlyInOptionalParts) {
  const Result<ProjectState> nulls = read_state(
      R"({"activeTab": null, "layout": null, "activeTerminal": null, "editor": null,
          "explorer": null, "bookmarks": [{"path": "a", "line": 1, "label": null}]})");
  ASSERT_TRUE(nulls.has_value()) << nulls.error().to_string();
  EXPECT_FALSE(nulls->active_tab || nulls->layout || nulls->active_terminal || nulls->editor ||
               nulls->explorer);
  EXPECT_FALSE(nulls->bookmarks.at(0).label);

  const Result<ProjectState> empty_explorer = read_state(R"({"explorer": {}, "bookmarks": []})");
  ASSERT_TRUE(empty_explorer.has_value());
  EXPECT_EQ(written(*empty_explorer),
            "{\n  \"version\": 1,\n  \"tabs\": [],\n  \"terminals\": [],\n  \"explorer\": {}\n}\n");
}

TEST(ProjectStateFile, FaultsMakeTheWholeFileInvalid) {
  const std::vector<std::string> invalid = {
      R"([])",
      R"({"version": -1})",
      R"({"version": 1.5})",
      R"({"version": "1"})",
      R"({"version": null})",
      R"({"version": 4294967296})",
      R"({"tabs": null})",
      R"({"tabs": [], "tabs": []})",
      R"({"terminals": null})",
      R"({"bookmarks": null})",
      R"({"bookmarks": [{"path": "a"}]})",
      R"({"bookmarks": [{"line": 1}]})",
      R"({"bookmarks": [{"path": "a", "line": 1, "line": 2}]})",
      R"({"explorer": {"expanded": null}})",
      R"({"explorer": {"focus": "a", "focus": "b"}})",
      R"({"explorer": []})",
      R"({"activeTerminal": -1})",
      R"({"activeTab": 3})",
      R"({"layout": {"sidebarWidth": -1}})",
  };
  for (const std::string& text : invalid)
    EXPECT_FALSE(read_state(text).has_value()) << text;

  // A repeated unknown key keeps its later value.
  EXPECT_EQ(read_state(R"({"x": 1, "x": 2})")->others.at("x"), json::Value(2));
  EXPECT_EQ(read_state(R"({"version": 3})")->version, 3u);
}

TEST(ProjectStateFile, ErrorsNameTheRecordExpected) {
  EXPECT_NE(read_state("[]").error().to_string().find("struct ProjectState"), std::string::npos);
  EXPECT_NE(read_state(R"({"explorer": 1})").error().to_string().find("struct ExplorerState"),
            std::string::npos);
  EXPECT_NE(read_state(R"({"bookmarks": [1]})").error().to_string().find("struct BookmarkState"),
            std::string::npos);
}

ProjectState state_with(std::vector<TabState> tabs, std::vector<TerminalState> terminals) {
  ProjectState state;
  state.tabs = std::move(tabs);
  state.terminals = std::move(terminals);
  return state;
}

TerminalState claude(std::optional<std::string> session) {
  return TerminalState{std::nullopt, "", TerminalKind{TerminalKind::Claude{std::move(session)}},
                       std::nullopt};
}

TEST(ProjectStateCleaning, RemovesWhatFailsTheChecks) {
  std::vector<TabState> tabs;
  tabs.push_back({"", 0, 0, 0});
  tabs.push_back({"../x", 0, 0, 0});
  tabs.push_back({"/etc/passwd", 0, 0, 0});
  for (int i = 0; i < 150; ++i)
    tabs.push_back({"file" + std::to_string(i), 0, 0, 0});

  std::vector<TerminalState> terminals = {
      TerminalState{"  build\n", "", {}, ProfileRef{"6F9619FF-8B86-D011-B42D-00C04FC964FF", "  "}},
      TerminalState{std::nullopt, "../x", {}, std::nullopt},
      TerminalState{" \n", "src", {}, ProfileRef{"profile-1", "Work"}},
      claude("-rf"),
      claude(std::string(65, 'a')),
      claude("abc-DEF-123"),
      claude(std::nullopt),
      claude("semi;colon"),
  };
  ProjectState state = state_with(tabs, terminals);
  state.active_tab = "file120";  // beyond the first 100 kept
  state.active_terminal = 3;
  clean(state);

  ASSERT_EQ(state.tabs.size(), kMaxSavedTabs);
  EXPECT_EQ(state.tabs.front().path, "file0");
  EXPECT_EQ(state.tabs.back().path, "file99");
  EXPECT_FALSE(state.active_tab);

  ASSERT_EQ(state.terminals.size(), 4u);
  EXPECT_EQ(state.terminals[0].title, "build");
  ASSERT_TRUE(state.terminals[0].profile);
  EXPECT_EQ(state.terminals[0].profile->name, "");
  EXPECT_EQ(state.terminals[1].cwd, "src");
  EXPECT_FALSE(state.terminals[1].title);
  EXPECT_FALSE(state.terminals[1].profile);  // removed, the terminal stays
  EXPECT_EQ(state.terminals[2], claude("abc-DEF-123"));
  EXPECT_EQ(state.terminals[3], claude(std::nullopt));
  // In range after the removals, and not shifted.
  EXPECT_EQ(state.active_terminal, 3u);

  state.active_terminal = 4;
  state.active_tab = "file5";
  clean(state);
  EXPECT_FALSE(state.active_terminal);
  EXPECT_EQ(state.active_tab, "file5");
}

TEST(ProjectStateCleaning, LoadStateHandsOutACleanedState) {
  test::TempTree tree;
  tree.write(".vemi/workspace.json",
             R"({"tabs": [{"path": "../up"}, {"path": "ok.c"}], "activeTab": "../up",
                 "terminals": [{"kind": {"type": "claude", "sessionId": "-x"}}], "activeTerminal": 0})");
  const ProjectState state = Project(tree.path()).load_state();
  ASSERT_EQ(state.tabs.size(), 1u);
  EXPECT_EQ(state.tabs[0].path, "ok.c");
  EXPECT_FALSE(state.active_tab);
  EXPECT_TRUE(state.terminals.empty());
  EXPECT_FALSE(state.active_terminal);
}

TEST(ProjectStateEquality, EveryWrittenPartCounts) {
  const ProjectState base =
      read_state(R"({"explorer": {"selected": ["a", "b"]}, "k": {"x": 1}})").value();
  ProjectState copy = base;
  EXPECT_EQ(copy, base);

  ProjectState reordered =
      read_state(R"({"explorer": {"selected": ["b", "a"]}, "k": {"x": 1}})").value();
  EXPECT_NE(reordered, base);
  ProjectState other_unknown =
      read_state(R"({"explorer": {"selected": ["a", "b"]}, "k": {"x": 2}})").value();
  EXPECT_NE(other_unknown, base);

  // A copy is independent, unknown keys included.
  copy.others["k"] = json::Value(5);
  EXPECT_NE(copy, base);
  EXPECT_EQ(base.others.at("k"), read_state(R"({"k": {"x": 1}})")->others.at("k"));
}

}  // namespace
}  // namespace vem::core::project
