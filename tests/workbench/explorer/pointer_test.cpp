#include "workbench/explorer/pointer.h"

#include <gtest/gtest.h>

#include "workbench/explorer/model_builder.h"

namespace vem::workbench::explorer {
namespace {

using test::file;
using test::folder;
using Paths = std::vector<std::string>;

class Pointer : public ::testing::Test {
 protected:
  void SetUp() override {
    test::list(explorer_, "", {folder("d"), file("a"), file("b"), file("c")});
    test::list(explorer_, "d", {file("d/x")});
  }
  Explorer explorer_;
};

TEST(PageSize, WholeRowsOfTheViewportAndAtLeastOne) {
  EXPECT_EQ(page_size(60.0f), 2u);
  EXPECT_EQ(page_size(24.0f), 1u);
  EXPECT_EQ(page_size(0.0f), 1u);
  EXPECT_EQ(page_size(250.0f), 10u);
}

TEST_F(Pointer, ClicksSelectToggleAndNeverOpenAFile) {
  EXPECT_EQ(click_row(explorer_, "a", false, false, false), Effect::nothing());
  EXPECT_EQ(explorer_.selected, (std::unordered_set<std::string>{"a"}));
  EXPECT_EQ(click_row(explorer_, "c", false, false, true), Effect::nothing());
  EXPECT_EQ(explorer_.selected, (std::unordered_set<std::string>{"a", "b", "c"}));
  EXPECT_EQ(click_row(explorer_, "d", true, true, false), Effect::nothing());
  EXPECT_FALSE(explorer_.is_expanded("d"));  // Ctrl changes only the selection
  EXPECT_EQ(explorer_.selected.size(), 4u);
  click_row(explorer_, "d", true, false, false);
  EXPECT_TRUE(explorer_.is_expanded("d"));
  EXPECT_EQ(explorer_.selected, (std::unordered_set<std::string>{"d"}));
}

TEST_F(Pointer, DoubleClickOpensFilesOnly) {
  EXPECT_EQ(double_click_row(explorer_, "b"), Effect::open("b"));
  EXPECT_EQ(double_click_row(explorer_, "d"), Effect::nothing());
  EXPECT_FALSE(explorer_.is_expanded("d"));
}

TEST_F(Pointer, ContextMenuSelection) {
  explorer_.select(std::string("a"));
  explorer_.toggle_selected("b");
  context_menu_select(explorer_, "b");
  EXPECT_EQ(explorer_.selected.size(), 2u);
  context_menu_select(explorer_, "c");
  EXPECT_EQ(explorer_.selected, (std::unordered_set<std::string>{"c"}));
  context_menu_select(explorer_, "");
  EXPECT_TRUE(explorer_.selected.empty());
  EXPECT_FALSE(explorer_.focus);
}

TEST_F(Pointer, DraggingAnUnselectedRowDragsOnlyThatRow) {
  explorer_.select(std::string("a"));
  explorer_.toggle_selected("b");
  explorer_.toggle_selected("c");
  EXPECT_EQ(drag_start(explorer_, "d"), (Paths{"d"}));
  EXPECT_EQ(explorer_.selected, (std::unordered_set<std::string>{"d"}));
  explorer_.toggle_selected("a");
  EXPECT_EQ(drag_start(explorer_, "a"), (Paths{"d", "a"}));
}

}  // namespace
}  // namespace vem::workbench::explorer
