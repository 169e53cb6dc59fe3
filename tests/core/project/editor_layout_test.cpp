// The tab, terminal and editor-area records inside the saved view state.

#include "core/project/editor_layout.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/read.h"
#include "core/json/write.h"

namespace vem::core::project {
namespace {

template <typename T>
Result<T> read_as(std::string_view text) {
  return json::read<T>(text);
}

template <typename T>
std::string compact(const T& record) {
  return json::write(record, {.layout = json::Layout::Compact}).value();
}

// Reads and writes back compactly; "" when the text is refused.
template <typename T>
std::string round_trip(std::string_view text) {
  const Result<T> record = read_as<T>(text);
  return record ? compact(*record) : std::string();
}

TEST(EditorLayoutFile, ViewsGroupsAndTerminalsWriteWhatTheyHold) {
  struct Case {
    std::string text;
    std::string written;
  };
  const std::vector<Case> views = {
      {R"({"path": "a.c"})", R"({"path":"a.c","line":0,"column":0,"scrollLine":0})"},
      {R"({"path": "a.c", "pinned": false, "folds": []})",
       R"({"path":"a.c","line":0,"column":0,"scrollLine":0})"},
      {R"({"folds": [[9, 3], [1, 2]], "pinned": true, "path": "a.c", "line": 4294967295})",
       R"({"path":"a.c","line":4294967295,"column":0,"scrollLine":0,"pinned":true,"folds":[[9,3],[1,2]]})"},
  };
  for (const Case& c : views)
    EXPECT_EQ(round_trip<ViewState>(c.text), c.written) << c.text;

  const std::vector<Case> groups = {
      {R"({"tabs": []})", R"({"tabs":[]})"},
      {R"({"tabs": [], "active": null})", R"({"tabs":[]})"},
      {R"({"tabs": [], "active": 3})", R"({"tabs":[],"active":3})"},
  };
  for (const Case& c : groups)
    EXPECT_EQ(round_trip<GroupState>(c.text), c.written) << c.text;

  const std::vector<Case> terminals = {
      {R"({"kind": {"type": "shell"}})", R"({"cwd":"","kind":{"type":"shell"}})"},
      {R"({"kind": {"sessionId": "abc", "type": "shell"}})",
       R"({"cwd":"","kind":{"type":"shell"}})"},
      {R"({"kind": {"type": "claude"}, "title": null, "profile": null})",
       R"({"cwd":"","kind":{"type":"claude"}})"},
      {R"({"kind": {"type": "claude", "sessionId": "s-1"}, "title": "T", "cwd": "src",
           "profile": {"id": "ab-12"}})",
       R"({"title":"T","cwd":"src","kind":{"type":"claude","sessionId":"s-1"},"profile":{"id":"ab-12","name":""}})"},
  };
  for (const Case& c : terminals)
    EXPECT_EQ(round_trip<TerminalState>(c.text), c.written) << c.text;

  EXPECT_EQ(round_trip<TabState>(R"({"path": "x", "line": 4294967295})"),
            R"({"path":"x","line":4294967295,"column":0,"scrollLine":0})");
}

TEST(EditorLayoutFile, SplitTreesReadInAnyKeyOrderAndWriteTypeFirst) {
  struct Case {
    std::string text;
    std::string written;
  };
  const std::vector<Case> cases = {
      {R"({"index": 2, "type": "group"})", R"({"type":"group","index":2})"},
      {R"({"type": "group", "index": 0, "size": 7})", R"({"type":"group","index":0})"},
      {R"({"second": {"type": "group", "index": 7}, "ratio": 1, "axis": "column",
           "first": {"type": "group", "index": 0}, "type": "split"})",
       R"({"type":"split","axis":"column","ratio":1.0,"first":{"type":"group","index":0},"second":{"type":"group","index":7}})"},
      {R"({"type": "split", "axis": "row", "ratio": 0.3, "first": {"type": "group", "index": 0},
           "second": {"type": "split", "axis": "column", "ratio": 0.5,
                      "first": {"type": "group", "index": 1}, "second": {"type": "group", "index": 2}}})",
       R"({"type":"split","axis":"row","ratio":0.3,"first":{"type":"group","index":0},"second":{"type":"split","axis":"column","ratio":0.5,"first":{"type":"group","index":1},"second":{"type":"group","index":2}}})"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(round_trip<SplitState>(c.text), c.written) << c.text;

  // Beyond the float range the ratio is infinite; it is written as 0.5.
  const Result<SplitState> huge = read_as<SplitState>(
      R"({"type": "split", "axis": "row", "ratio": 1e300, "first": {"type": "group", "index": 0},
          "second": {"type": "group", "index": 1}})");
  ASSERT_TRUE(huge.has_value());
  EXPECT_TRUE(std::isinf(std::get<SplitState::Split>(huge->node).ratio));
  EXPECT_NE(compact(*huge).find(R"("ratio":0.5)"), std::string::npos);

  EXPECT_EQ(
      round_trip<EditorLayoutState>(R"({"groups": [], "split": {"type": "group", "index": 7}})"),
      R"({"groups":[],"split":{"type":"group","index":7},"activeGroup":0})");
}

TEST(EditorLayoutFile, FaultsMakeTheFileInvalid) {
  const std::vector<std::string> splits = {
      R"({"type": "group"})",
      R"({"type": "group", "type": "group", "index": 0})",
      R"({"type": "Split", "axis": "row", "ratio": 0.5, "first": {"type": "group", "index": 0}, "second": {"type": "group", "index": 1}})",
      R"({"type": "split", "axis": "horizontal", "ratio": 0.5, "first": {"type": "group", "index": 0}, "second": {"type": "group", "index": 1}})",
      R"({"type": "split", "axis": "row", "first": {"type": "group", "index": 0}, "second": {"type": "group", "index": 1}})",
      R"({"type": "split", "axis": "row", "ratio": "0.5", "first": {"type": "group", "index": 0}, "second": {"type": "group", "index": 1}})",
      R"({"type": "split", "axis": "row", "ratio": 0.5, "first": {"type": "group", "index": 0}})",
      R"({"index": 0})",
      R"({"type": "group", "index": -1})",
      R"({"type": "group", "index": 1.0})",
  };
  for (const std::string& text : splits)
    EXPECT_FALSE(read_as<SplitState>(text).has_value()) << text;

  const std::vector<std::string> views = {
      R"({"line": 1})",
      R"({"path": "a", "folds": [[1, 2, 3]]})",
      R"({"path": "a", "folds": [[1]]})",
      R"({"path": "a", "pinned": 1})",
      R"({"path": "a", "line": 1e2})",
      R"({"path": "a", "line": -1})",
      R"({"path": "a", "folds": null})",
  };
  for (const std::string& text : views)
    EXPECT_FALSE(read_as<ViewState>(text).has_value()) << text;

  for (const std::string text :
       {R"({"path": "a", "line": -1})", R"({"path": "a", "line": 1.5})",
        R"({"path": "a", "line": "3"})", R"({"path": "a", "line": 4294967296})"}) {
    EXPECT_FALSE(read_as<TabState>(text).has_value()) << text;
  }
  for (const std::string text :
       {R"({})", R"({"kind": {"type": "bash"}})", R"({"kind": {"type": "claude", "sessionId": 5}})",
        R"({"kind": {"type": "shell"}, "profile": {"name": "x"}})",
        R"({"kind": {"type": "shell"}, "cwd": null})"}) {
    EXPECT_FALSE(read_as<TerminalState>(text).has_value()) << text;
  }
  EXPECT_FALSE(read_as<GroupState>(R"({"active": 0})").has_value());
  EXPECT_FALSE(read_as<EditorLayoutState>(R"({"groups": []})").has_value());
  EXPECT_FALSE(
      read_as<EditorLayoutState>(R"({"split": {"type": "group", "index": 0}})").has_value());
}

TEST(EditorLayoutFile, ErrorsNameTheRecordExpected) {
  const auto error_of = [](const Result<TerminalState>& r) { return r.error().to_string(); };
  EXPECT_NE(error_of(read_as<TerminalState>(R"({"kind": []})"))
                .find("internally tagged enum TerminalKind"),
            std::string::npos);
  EXPECT_NE(read_as<SplitState>("3").error().to_string().find("internally tagged enum SplitState"),
            std::string::npos);
  EXPECT_NE(read_as<EditorLayoutState>("[]").error().to_string().find("struct EditorLayoutState"),
            std::string::npos);
  EXPECT_NE(read_as<ViewState>("1").error().to_string().find("struct ViewState"),
            std::string::npos);
}

TEST(EditorLayoutEquality, ComparesEveryPartAndCopiesDeeply) {
  const EditorLayoutState a =
      read_as<EditorLayoutState>(
          R"({"groups": [{"tabs": [{"path": "x", "column": 1}]}, {"tabs": []}],
          "split": {"type": "split", "axis": "row", "ratio": 0.25,
                    "first": {"type": "group", "index": 0}, "second": {"type": "group", "index": 1}}})")
          .value();
  EditorLayoutState b = a;
  EXPECT_EQ(a, b);
  b.groups[0].tabs[0].column = 2;
  EXPECT_NE(a, b);

  EditorLayoutState c = a;
  auto& divided = std::get<SplitState::Split>(c.split.node);
  std::get<SplitState::Group>(divided.second->node).index = 5;
  EXPECT_NE(a, c);
  EXPECT_EQ(
      std::get<SplitState::Group>(std::get<SplitState::Split>(a.split.node).second->node).index,
      1u);

  const TerminalKind shell{TerminalKind::Shell{}};
  EXPECT_NE(shell, TerminalKind{TerminalKind::Claude{}});
  EXPECT_NE(TerminalKind{TerminalKind::Claude{"a"}}, TerminalKind{TerminalKind::Claude{"b"}});
}

TEST(EditorLayoutEquality, TabPathComparisonIgnoresCursors) {
  const std::vector<TabState> a = {{"x", 1, 2, 3}, {"y", 0, 0, 0}};
  const std::vector<TabState> moved = {{"x", 9, 9, 9}, {"y", 5, 0, 0}};
  const std::vector<TabState> swapped = {{"y", 0, 0, 0}, {"x", 1, 2, 3}};
  EXPECT_TRUE(same_tab_paths(a, moved));
  EXPECT_NE(a, moved);
  EXPECT_FALSE(same_tab_paths(a, swapped));
  EXPECT_FALSE(same_tab_paths(a, std::vector<TabState>(a.begin(), a.begin() + 1)));
}

}  // namespace
}  // namespace vem::core::project
