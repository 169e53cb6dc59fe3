// The editor area's requests carried out on a real window with open
// documents in its groups.

#include "workbench/shell/apply_editor_request.h"

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "workbench/documents/doc_fixture.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/unwatched.h"

namespace vem::workbench::shell {
namespace {

using documents::testing::open_text;
using groups::SplitDirection;
using session::Clock;

struct EditorRequestFixture : ::testing::Test {
  test::TempTree tree;
  app::Shared shared = app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  std::unique_ptr<Workbench> window =
      Workbench::in_app(shared, test::make_waker(), test::unwatched());
  WorkbenchTargets targets;
  Instant now = Clock::now();

  groups::EditorGroups& groups() { return window->documents().groups(); }
  std::uint64_t open(const std::string& path, const std::string& text = "text\n") {
    return window->documents().add_in(open_text(path, text), groups().active_group_id());
  }
  void apply(EditorRequest request) { apply_editor_request(request, *window, targets, now); }
  std::vector<std::string> paths_of(std::uint64_t group) {
    std::vector<std::string> paths;
    for (const groups::Tab& tab : groups().group(group)->tabs)
      paths.push_back(tab.kind.path);
    return paths;
  }
};

TEST_F(EditorRequestFixture, ActivatingAndClosingTabs) {
  const std::uint64_t a = open("a.txt");
  const std::uint64_t b = open("b.txt");
  apply(edit::ActivateTab{a});
  EXPECT_EQ(window->documents().active_document()->path, "a.txt");
  apply(edit::CloseViews{{a}});
  EXPECT_EQ(paths_of(groups().active_group_id()), std::vector<std::string>{"b.txt"});
  EXPECT_EQ(window->documents().get("a.txt"), nullptr);
  EXPECT_EQ(window->documents().active_view(), b);
}

TEST_F(EditorRequestFixture, ClosingAnUnsavedDocumentAsksFirst) {
  const std::uint64_t a = open("a.txt");
  documents::testing::edit(*window->documents().get_mut("a.txt"), 0, 0, "x");
  apply(edit::CloseViews{{a}});
  ASSERT_TRUE(window->question());
  EXPECT_NE(window->documents().get("a.txt"), nullptr);
  EXPECT_EQ(session::case_number(window->question()->second), 0);
  window->continue_with(window->question()->second, now);  // Discard
  EXPECT_EQ(window->documents().get("a.txt"), nullptr);
}

TEST_F(EditorRequestFixture, TheTabMenusCloseRowsKeepPinnedTabs) {
  const std::uint64_t a = open("a.txt");
  const std::uint64_t b = open("b.txt");
  const std::uint64_t c = open("c.txt");
  open("d.txt");
  apply(edit::SetPinned{c, true});
  EXPECT_EQ(paths_of(groups().active_group_id()),
            (std::vector<std::string>{"c.txt", "a.txt", "b.txt", "d.txt"}));
  apply(edit::CloseTabsToRight{a});
  EXPECT_EQ(paths_of(groups().active_group_id()), (std::vector<std::string>{"c.txt", "a.txt"}));
  const std::uint64_t group = groups().active_group_id();
  apply(edit::CloseViews{window->group_views(group, false)});
  EXPECT_EQ(paths_of(group), std::vector<std::string>{"c.txt"});
  (void)b;
}

TEST_F(EditorRequestFixture, DroppingOnAnEdgeSplitsThatSide) {
  const std::uint64_t a = open("a.txt");
  open("b.txt");
  const std::uint64_t first = groups().active_group_id();
  apply(edit::DropTab{a, first, SplitDirection::Left, std::nullopt});
  ASSERT_EQ(groups().groups().size(), 2u);
  const std::vector<std::uint64_t> leaves = groups().tree().leaves();
  EXPECT_EQ(paths_of(leaves[0]), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(paths_of(leaves[1]), std::vector<std::string>{"b.txt"});
  EXPECT_EQ(groups().active_group_id(), leaves[0]);
  EXPECT_EQ(window->documents().active_document()->path, "a.txt");
}

TEST_F(EditorRequestFixture, TheOnlyTabOfAGroupDoesNotSplitItsOwnGroup) {
  const std::uint64_t a = open("a.txt");
  apply(edit::DropTab{a, groups().active_group_id(), SplitDirection::Right, std::nullopt});
  EXPECT_EQ(groups().groups().size(), 1u);
}

TEST_F(EditorRequestFixture, DroppingOnAStripInsertsAtTheIndex) {
  const std::uint64_t a = open("a.txt");
  open("b.txt");
  open("c.txt");
  apply(edit::DropTab{a, groups().active_group_id(), std::nullopt, 2});
  EXPECT_EQ(paths_of(groups().active_group_id()),
            (std::vector<std::string>{"b.txt", "c.txt", "a.txt"}));
}

TEST_F(EditorRequestFixture, DroppingOnAGroupShowingTheSameFileShowsThatTab) {
  open("a.txt");
  open("b.txt");
  apply(edit::SplitEditor{*window->documents().active_view(), SplitDirection::Right});
  ASSERT_EQ(groups().groups().size(), 2u);
  const std::uint64_t right = groups().active_group_id();
  const std::uint64_t left = groups().tree().leaves()[0];
  EXPECT_EQ(paths_of(right), std::vector<std::string>{"b.txt"});
  const std::uint64_t left_b = *groups().view_in(left, groups::TabKind::document("b.txt"));
  apply(edit::DropTab{left_b, right, std::nullopt, std::nullopt});
  EXPECT_EQ(paths_of(left), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(paths_of(right), std::vector<std::string>{"b.txt"});
  EXPECT_EQ(groups().active_group_id(), right);
}

TEST_F(EditorRequestFixture, MovingToTheNextGroupAndClosingIt) {
  open("a.txt");
  const std::uint64_t b = open("b.txt");
  apply(edit::MoveToGroup{b});
  ASSERT_EQ(groups().groups().size(), 2u);
  const std::uint64_t right = groups().active_group_id();
  EXPECT_EQ(paths_of(right), std::vector<std::string>{"b.txt"});
  apply(edit::SetSplitRatio{{}, 0.99f});
  EXPECT_FLOAT_EQ(groups().tree().ratio(), 0.95f);
  apply(edit::CloseGroup{right});
  EXPECT_EQ(groups().groups().size(), 1u);
  EXPECT_EQ(window->documents().get("b.txt"), nullptr);
}

TEST_F(EditorRequestFixture, GoToLineMovesTheCursorAndKeepsBadText) {
  open("a.txt", "one\ntwo\nthree\n");
  window->goto_line() = "";
  apply(edit::GotoText{"x"});
  apply(edit::Goto{edit::PromptStep::Submit});
  EXPECT_EQ(window->goto_line(), std::optional<std::string>("x"));
  apply(edit::GotoText{"3:2"});
  apply(edit::Goto{edit::PromptStep::Submit});
  EXPECT_FALSE(window->goto_line());
  const auto& doc = window->documents().active_document()->doc;
  EXPECT_EQ(doc.line_col(doc.selection.primary().head),
            (std::pair<std::size_t, std::size_t>(2, 1)));
  EXPECT_EQ(window->navigation().history().back(window->active_location())->line, 0u);
  window->goto_line() = "9";
  apply(edit::Goto{edit::PromptStep::Cancel});
  EXPECT_FALSE(window->goto_line());
}

TEST_F(EditorRequestFixture, FindStepsWorkOnTheActiveDocument) {
  open("a.txt", "cat cat cat");
  apply(edit::FindTexts{"cat", "dog"});
  apply(edit::Find{edit::FindStep::Next});
  const auto& doc = window->documents().active_document()->doc;
  EXPECT_EQ(doc.selection.primary().end(), 3u);
  apply(edit::Find{edit::FindStep::ReplaceAll});
  EXPECT_EQ(doc.text.to_string(), "dog dog dog");
  ASSERT_FALSE(window->notifications().toasts().empty());
  EXPECT_EQ(window->notifications().toasts().back().message, "Replaced 3 occurrences.");
  apply(edit::FindTexts{"dog dog", ""});
  apply(edit::Find{edit::FindStep::ReplaceAll});
  EXPECT_EQ(window->notifications().toasts().back().message, "Replaced 1 occurrence.");
  window->find().open = true;
  apply(edit::FindSet{edit::FindOption::Regex, true});
  EXPECT_TRUE(window->find().regex);
  apply(edit::Find{edit::FindStep::Close});
  EXPECT_FALSE(window->find().open);
}

TEST_F(EditorRequestFixture, TheFindAndGoToLineCommandsOpenTheirBars) {
  test::FakePlatform platform;
  targets.execute(*window, CommandId::EditorGoToLine, platform, now);
  EXPECT_FALSE(window->goto_line());  // no document
  open("a.txt", "pick me, pick\n");
  window->documents().get_mut("a.txt")->doc.select_range(0, 4);
  targets.execute(*window, CommandId::EditorReplace, platform, now);
  EXPECT_TRUE(window->find().open);
  EXPECT_TRUE(window->find().replace_open);
  EXPECT_EQ(window->find().query, "pick");
  targets.execute(*window, CommandId::EditorFindNext, platform, now);
  EXPECT_EQ(window->documents().active_document()->doc.selection.primary().start(), 9u);
  targets.execute(*window, CommandId::EditorGoToLine, platform, now);
  EXPECT_EQ(window->goto_line(), std::optional<std::string>(""));
}

}  // namespace
}  // namespace vem::workbench::shell
