#include "workbench/explorer/drag_drop.h"

#include <gtest/gtest.h>

#include "workbench/explorer/model_builder.h"

namespace vem::workbench::explorer {
namespace {

using Paths = std::vector<std::string>;

TEST(DropAllowed, RefusesByTheRulesInOrder) {
  struct Case {
    Paths sources;
    const char* target;
    bool copy;
    const char* reason;  // nullptr: allowed
  };
  const Case cases[] = {
      {{}, "", false, "Nothing to drop."},
      {{"src"}, "src/sub", false, "A folder cannot be put into itself."},
      {{"src"}, "src", true, "A folder cannot be put into itself."},
      {{""}, "x", true, "A folder cannot be put into itself."},
      {{"src/a.rs"}, "src", false, "Already in this folder."},
      {{"src/a.rs"}, "src", true, nullptr},
      {{"a.rs", "src/b.rs"}, "src", false, nullptr},
      {{"src"}, "srcx", false, nullptr},
      {{"a.rs"}, "", false, "Already in this folder."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const auto reason = drop_allowed(c.sources, c.target, c.copy);
    if (c.reason == nullptr) {
      EXPECT_EQ(reason, std::nullopt);
    } else {
      EXPECT_EQ(reason, std::optional<std::string>(c.reason));
    }
  }
}

TEST(DropTarget, AFileRowDropsIntoItsFolderAndBelowTheRowsIntoTheRoot) {
  Explorer explorer;
  test::list(explorer, "", {test::folder("src"), test::file("z")});
  explorer.set_expanded("src", true);
  test::list(explorer, "src", {test::file("src/a.ts")});
  EXPECT_EQ(drop_target_at(explorer, 0), "src");
  EXPECT_EQ(drop_target_at(explorer, 1), "src");
  EXPECT_EQ(drop_target_at(explorer, 2), "");
  EXPECT_EQ(drop_target_at(explorer, 3), "");
  EXPECT_EQ(drop_target_at(explorer, -1), "");
  EXPECT_EQ(drop_target_at(explorer, std::nullopt), "");
}

TEST(DragLabel, NamesTheEntriesAndWhatTheDropDoes) {
  const Paths one = {"src/lib/a.ts"};
  const Paths two = {"a", "b"};
  EXPECT_EQ(drag_label(one, std::nullopt, false, std::nullopt),
            "\"a.ts\": drop on a folder of the tree");
  EXPECT_EQ(drag_label(two, std::string("src"), true, std::nullopt), "Copy 2 items to src/");
  EXPECT_EQ(drag_label(one, std::string(""), false, std::nullopt),
            "Move \"a.ts\" to the project folder");
  EXPECT_EQ(drag_label(one, std::string("src/lib"), false, std::string("Already in this folder.")),
            "Already in this folder.");
}

}  // namespace
}  // namespace vem::workbench::explorer

namespace vem::workbench::explorer {
namespace {

TEST(DragHover, RestingOnACollapsedFolderOpensItAfterTheDelay) {
  using std::chrono::milliseconds;
  Explorer explorer;
  test::list(explorer, "", {test::folder("a"), test::folder("b")});
  DragHover hover;
  const Instant t0{};
  const std::optional<std::string> a = "a";
  const std::optional<std::string> b = "b";
  EXPECT_EQ(rest_on(hover, explorer, a, t0), Effect::nothing());
  EXPECT_EQ(rest_on(hover, explorer, a, t0 + milliseconds(600)), Effect::nothing());
  EXPECT_EQ(rest_on(hover, explorer, b, t0 + milliseconds(650)), Effect::nothing());  // restarts
  EXPECT_EQ(rest_on(hover, explorer, b, t0 + milliseconds(1300)), Effect::nothing());
  EXPECT_EQ(rest_on(hover, explorer, b, t0 + milliseconds(1350)), Effect::list({"b"}));
  EXPECT_TRUE(explorer.is_expanded("b"));
  EXPECT_FALSE(hover.folder);
  // An expanded folder is never toggled back, the root never hovered.
  EXPECT_EQ(rest_on(hover, explorer, b, t0 + milliseconds(5000)), Effect::nothing());
  EXPECT_EQ(rest_on(hover, explorer, std::string(""), t0), Effect::nothing());
  EXPECT_FALSE(hover.folder);
}

TEST(DragHover, ScrollsNearTheEdgesOfTheTree) {
  EXPECT_EQ(auto_scroll_step(10, 105, 0, 100, 400), -kAutoScrollStep);
  EXPECT_EQ(auto_scroll_step(10, 390, 0, 100, 400), kAutoScrollStep);
  EXPECT_EQ(auto_scroll_step(10, 200, 0, 100, 400), 0.0f);
  EXPECT_EQ(auto_scroll_step(-1, 105, 0, 100, 400), 0.0f);
}

}  // namespace
}  // namespace vem::workbench::explorer
