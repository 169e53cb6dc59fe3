// A record the way the modules write theirs: one read_json and one to_json beside
// the type, then whole files through read() and write().

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/read.h"
#include "core/json/write.h"

namespace vem::core::json {
namespace {

enum class Side : std::uint8_t { Left, Right };
constexpr EnumName<Side> kSideNames[] = {{Side::Left, "left"}, {Side::Right, "right"}};

Status read_json(const Node& node, Side& out) {
  return read_enum(node, out, kSideNames);
}
Value to_json(Side side) {
  return enum_value(side, kSideNames);
}

struct Pane {
  bool visible = true;
  Side side = Side::Left;
  float ratio = 0.3f;
  friend bool operator==(const Pane&, const Pane&) = default;
};

Status read_json(const Node& node, Pane& out) {
  Record record(node, "Pane");
  record.field("visible", out.visible).field("side", out.side).field("ratio", out.ratio);
  return record.finish();
}

Value to_json(const Pane& layout) {
  Object object;
  object.add("visible", layout.visible);
  object.add("side", layout.side);
  object.add("ratio", layout.ratio);
  return object;
}

struct Tab {
  std::string path;
  std::uint32_t line = 0;
  std::optional<std::string> label;
  friend bool operator==(const Tab&, const Tab&) = default;
};

Status read_json(const Node& node, Tab& out) {
  Record record(node, "Tab");
  record.required("path", out.path).required("line", out.line).field("label", out.label);
  return record.finish();
}

Value to_json(const Tab& tab) {
  Object object;
  object.add("path", tab.path);
  object.add("line", tab.line);
  add_if_present(object, "label", tab.label);
  return object;
}

struct State {
  std::uint32_t version = 1;
  std::vector<Tab> tabs;
  std::optional<std::string> active_tab;
  Pane layout;
  std::map<std::string, std::vector<std::string>> favourites;
  OtherKeys others;
  friend bool operator==(const State&, const State&) = default;
};

Status read_json(const Node& node, State& out) {
  Record record(node, "State");
  record.field("version", out.version)
      .field("tabs", out.tabs)
      .field("activeTab", out.active_tab)
      .field("layout", out.layout)
      .field("favourites", out.favourites)
      .others(out.others);
  return record.finish();
}

Value to_json(const State& state) {
  Object object;
  object.add("version", state.version);
  object.add("tabs", state.tabs);
  if (state.active_tab) object.add("activeTab", *state.active_tab);
  object.add("layout", state.layout);
  object.add("favourites", state.favourites);
  for (const auto& [key, value] : state.others)
    object.add(key, value);
  return object;
}

// Written in the record's own key order, maps in byte order, kept keys last.
const char* const kStateText = R"({
  "version": 3,
  "tabs": [
    {
      "path": "src/main.cpp",
      "line": 12,
      "label": "entry \"point\" ü"
    },
    {
      "path": "README.md",
      "line": 0
    }
  ],
  "activeTab": "README.md",
  "layout": {
    "visible": false,
    "side": "right",
    "ratio": 0.3
  },
  "favourites": {
    "B": [],
    "a": [
      "main",
      "dev"
    ]
  },
  "alpha": {
    "a": [
      1.5,
      null
    ],
    "b": 1
  },
  "zeta": 1
})";

TEST(JsonRecord, PrettyTextRoundTripsByteForByte) {
  const Result<State> state = read<State>(kStateText);
  ASSERT_TRUE(state.has_value()) << state.error().to_string();
  EXPECT_EQ(state->version, 3u);
  EXPECT_EQ(state->tabs.size(), 2u);
  EXPECT_EQ(state->layout.ratio, 0.3f);
  EXPECT_EQ(state->layout.side, Side::Right);
  EXPECT_EQ(state->others.size(), 2u);

  EXPECT_EQ(*write(*state), kStateText);
  EXPECT_EQ(*write(*state, {.final_newline = true}), std::string(kStateText) + "\n");
  // And what was written reads back equal.
  EXPECT_EQ(*read<State>(*write(*state)), *state);
}

TEST(JsonRecord, KeptKeysAreWrittenSortedWithSortedInnerObjects) {
  const Result<State> state =
      read<State>(R"({"zeta": 1, "alpha": {"b": 1, "a": [1.5, null]}, "version": 3})");
  ASSERT_TRUE(state.has_value());
  const std::string text = *write(*state, {.layout = Layout::Compact});
  EXPECT_EQ(text, R"({"version":3,"tabs":[],"layout":{"visible":true,"side":"left","ratio":0.3},)"
                  R"("favourites":{},"alpha":{"a":[1.5,null],"b":1},"zeta":1})");
}

TEST(JsonRecord, DefaultRecordIsWrittenWhole) {
  EXPECT_EQ(*write(State{}), R"({
  "version": 1,
  "tabs": [],
  "layout": {
    "visible": true,
    "side": "left",
    "ratio": 0.3
  },
  "favourites": {}
})");
}

TEST(JsonRecord, InvalidFilesFailAsAWhole) {
  const std::vector<std::string> invalid = {
      R"({"version": 1, "version": 2})",
      R"({"tabs": [{"path": "a", "line": 1, "path": "b"}]})",
      R"({"tabs": [{"path": "a"}]})",
      R"({"tabs": null})",
      R"({"layout": {"side": "up"}})",
      R"({"layout": {"ratio": "0.3"}})",
      R"({"favourites": {"a": [1]}})",
      "\xEF\xBB\xBF{}",
      "{} {}",
      "",
  };
  for (const auto& text : invalid) {
    EXPECT_FALSE(read<State>(text).has_value()) << text;
  }
  // A data-keyed map and an unknown key may repeat; the later value counts.
  const Result<State> state =
      read<State>(R"({"favourites": {"a": ["x"], "a": ["y"]}, "extra": 1, "extra": 2})");
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->favourites.at("a"), std::vector<std::string>{"y"});
  EXPECT_EQ(state->others.at("extra"), Value(2));
}

}  // namespace
}  // namespace vem::core::json
