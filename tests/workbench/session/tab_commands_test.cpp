// The tab and group commands run through the window's execute over a small
// editor: what the groups hold before and after, which tab and group are
// active, and the unsaved-changes question before modified documents close.

#include <functional>

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "workbench/app/commands/command_info.h"
#include "workbench/documents/doc_fixture.h"
#include "workbench/forms/answer_dialog.h"
#include "workbench/session/workbench.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/unwatched.h"

namespace vem::workbench::session {
namespace {

namespace cfg = core::config;
using C = CommandId;
using documents::testing::open_text;

// The groups in leaf order, e.g. "[a b*] >[c^*]+": ">" marks the active
// group, "+" the maximized one, "*" each group's active tab, "^" pinned tabs.
std::string describe_groups(const groups::EditorGroups& all) {
  std::string text;
  for (const std::uint64_t id : all.tree().leaves()) {
    const groups::Group& group = *all.group(id);
    if (!text.empty()) text += ' ';
    if (id == all.active_group_id()) text += '>';
    text += '[';
    for (std::size_t i = 0; i < group.tabs.size(); ++i) {
      if (i > 0) text += ' ';
      const std::string& path = group.tabs[i].kind.path;
      text += path.substr(0, path.find('.'));
      if (group.tabs[i].pinned) text += '^';
      if (group.active == i) text += '*';
    }
    text += ']';
    if (all.maximized() == id) text += '+';
  }
  return text;
}

struct TabCommandsTest : ::testing::Test {
  test::TempTree tree;
  app::Shared shared = app::Shared::create(cfg::ConfigStore(tree.path() / "config"));
  std::unique_ptr<Workbench> window =
      Workbench::in_app(shared, test::make_waker(), test::unwatched());
  test::FakePlatform platform;
  Instant now = Clock::now();

  documents::Documents& docs() { return window->documents(); }
  // A project with the three files, so that a closed tab can be reopened.
  void open_project() {
    if (window->workspace()) return;
    for (const char* path : {"a.rs", "b.rs", "c.rs"})
      tree.write(std::string("project/") + path, "one\ntwo\n");
    ASSERT_TRUE(window->open_workspace(tree.path() / "project", now));
  }
  groups::EditorGroups& all() { return docs().groups(); }
  // a, b and c in the first group, c active.
  void three() {
    for (const char* path : {"a.rs", "b.rs", "c.rs"})
      docs().add_in(open_text(path, "one\ntwo\n"), 1);
  }
  std::uint64_t view_of(const std::string& path, std::size_t nth = 0) {
    return all().views_of(groups::TabKind::document(path)).at(nth);
  }
  void pin(const std::string& path, std::size_t nth = 0) {
    all().set_pinned(view_of(path, nth), true);
  }
  void run(C command) { window->execute(command, platform, now); }
};

struct TabCommandCase {
  const char* name;
  std::function<void(TabCommandsTest&)> setup;
  C command;
  std::string before;
  std::string after;
  bool runs = true;
};

TEST_F(TabCommandsTest, EachCommandOverTheGroups) {
  const auto base = [](TabCommandsTest& t) { t.three(); };
  const auto split = [](TabCommandsTest& t) {
    t.three();
    t.run(C::EditorSplitRight);
  };
  const std::vector<TabCommandCase> cases = {
      {"close the active tab", base, C::EditorClose, ">[a b c*]", ">[a b*]"},
      {"close others keeps pinned tabs",
       [](TabCommandsTest& t) {
         t.three();
         t.pin("a.rs");
         t.docs().activate("b.rs");
       },
       C::EditorCloseOthers, ">[a^ b* c]", ">[a^ b*]"},
      {"close to the right",
       [](TabCommandsTest& t) {
         t.three();
         t.docs().activate("a.rs");
       },
       C::EditorCloseToTheRight, ">[a* b c]", ">[a*]"},
      {"close all closes only unpinned tabs",
       [](TabCommandsTest& t) {
         t.three();
         t.pin("b.rs");
       },
       C::EditorCloseAll, ">[b^ a c*]", ">[b^*]"},
      {"pin moves the tab into the pinned run", base, C::EditorPinTab, ">[a b c*]", ">[c^* a b]"},
      {"unpin",
       [](TabCommandsTest& t) {
         t.three();
         t.pin("c.rs");
       },
       C::EditorUnpinTab, ">[c^* a b]", ">[c* a b]"},
      {"split right shows the document in the new group", base, C::EditorSplitRight, ">[a b c*]",
       "[a b c*] >[c*]"},
      {"split left puts the new group first", base, C::EditorSplitLeft, ">[a b c*]",
       ">[c*] [a b c*]"},
      {"focus the next group", split, C::EditorFocusNextGroup, "[a b c*] >[c*]", ">[a b c*] [c*]"},
      {"focus the previous group wraps", split, C::EditorFocusPreviousGroup, "[a b c*] >[c*]",
       ">[a b c*] [c*]"},
      {"focus with one group is refused", base, C::EditorFocusNextGroup, ">[a b c*]", ">[a b c*]",
       false},
      {"move with one group splits to the right", base, C::EditorMoveToNextGroup, ">[a b c*]",
       "[a b*] >[c*]"},
      {"move of a lone tab does nothing",
       [](TabCommandsTest& t) { t.docs().add_in(open_text("a.rs", "x\n"), 1); },
       C::EditorMoveToNextGroup, ">[a*]", ">[a*]"},
      {"move onto a group showing the document closes the moved tab",
       [](TabCommandsTest& t) {
         t.three();
         t.run(C::EditorSplitRight);
         t.run(C::EditorFocusNextGroup);
       },
       C::EditorMoveToNextGroup, ">[a b c*] [c*]", "[a b*] >[c*]"},
      {"open in other group splits when there is no next group", base, C::EditorOpenInOtherGroup,
       ">[a b c*]", "[a b c*] >[c*]"},
      {"open in other group uses the next group",
       [](TabCommandsTest& t) {
         t.three();
         t.run(C::EditorSplitRight);
         t.docs().activate("a.rs");
         t.all().focus(t.view_of("a.rs"));
       },
       C::EditorOpenInOtherGroup, ">[a* b c] [c*]", "[a* b c] >[c a*]"},
      {"maximize the active group", split, C::EditorMaximizeGroup, "[a b c*] >[c*]",
       "[a b c*] >[c*]+"},
      {"maximize again restores",
       [](TabCommandsTest& t) {
         t.three();
         t.run(C::EditorSplitRight);
         t.run(C::EditorMaximizeGroup);
       },
       C::EditorMaximizeGroup, "[a b c*] >[c*]+", "[a b c*] >[c*]"},
      {"maximize with one group is refused", base, C::EditorMaximizeGroup, ">[a b c*]", ">[a b c*]",
       false},
      {"restore the layout clears the maximized group",
       [](TabCommandsTest& t) {
         t.three();
         t.run(C::EditorSplitRight);
         t.run(C::EditorMaximizeGroup);
       },
       C::EditorRestoreGroupLayout, "[a b c*] >[c*]+", "[a b c*] >[c*]"},
      {"close group closes pinned tabs too",
       [](TabCommandsTest& t) {
         t.three();
         t.run(C::EditorSplitRight);
         t.docs().open_in("a.rs", t.all().active_group_id());
         t.pin("a.rs", 1);
       },
       C::EditorCloseGroup, "[a b c*] >[a^* c]", ">[a b c*]"},
      {"close the only group's tabs", base, C::EditorCloseGroup, ">[a b c*]", ">[]"},
      {"close other groups",
       [](TabCommandsTest& t) {
         t.three();
         t.run(C::EditorSplitRight);
         t.run(C::EditorSplitDown);
         t.run(C::EditorFocusPreviousGroup);
       },
       C::EditorCloseOtherGroups, "[a b c*] >[c*] [c*]", ">[c*]"},
      {"next tab wraps", base, C::EditorNextTab, ">[a b c*]", ">[a* b c]"},
      {"previous tab", base, C::EditorPrevTab, ">[a b c*]", ">[a b* c]"},
      {"reopen skips a tab whose file is gone",
       [](TabCommandsTest& t) {
         t.open_project();
         t.three();
         t.run(C::EditorSplitRight);
         t.run(C::EditorClose);  // c in the second group; that group goes
         t.window->close_view(t.view_of("a.rs"));
         std::filesystem::remove(t.tree.path() / "project/a.rs");
       },
       C::EditorReopenClosedTab, ">[b c*]", ">[c* b c]"},
  };
  for (const TabCommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    docs().clear();
    c.setup(*this);
    ASSERT_EQ(describe_groups(all()), c.before);
    EXPECT_EQ(window->execute(c.command, platform, now), c.runs);
    EXPECT_EQ(describe_groups(all()), c.after);
  }
}

TEST_F(TabCommandsTest, ReopeningForgetsEveryEntryItTried) {
  open_project();
  three();
  run(C::EditorSplitRight);
  run(C::EditorClose);
  window->close_view(view_of("a.rs"));
  std::filesystem::remove(tree.path() / "project/a.rs");
  ASSERT_EQ(all().closed_tabs().size(), 2u);
  run(C::EditorReopenClosedTab);
  EXPECT_TRUE(all().closed_tabs().empty());
  EXPECT_EQ(window->command_state(C::EditorReopenClosedTab), "No tab was closed.");
}

TEST_F(TabCommandsTest, RestoringTheLayoutEvensEverySplit) {
  three();
  run(C::EditorSplitRight);
  ASSERT_TRUE(all().set_split_ratio({}, 0.8f));
  run(C::EditorRestoreGroupLayout);
  EXPECT_FLOAT_EQ(all().tree().ratio(), 0.5f);
}

TEST_F(TabCommandsTest, TheLastTabOfAModifiedDocumentAsksFirst) {
  three();
  run(C::EditorSplitRight);
  documents::testing::edit(*docs().get_mut("c.rs"), 0, 0, "new ");
  run(C::EditorClose);
  EXPECT_FALSE(window->question()) << "another tab still shows the document";
  EXPECT_EQ(describe_groups(all()), ">[a b c*]");

  run(C::EditorClose);
  ASSERT_TRUE(window->question());
  const forms::Dialog& dialog = window->question()->first;
  EXPECT_EQ(dialog.title, "Unsaved changes");
  EXPECT_EQ(dialog.message, "c.rs has unsaved changes.");
  ASSERT_EQ(dialog.buttons.size(), 3u);
  EXPECT_EQ(dialog.buttons[0].label, "Save");
  EXPECT_EQ(describe_groups(all()), ">[a b c*]") << "nothing closes while the question is open";

  forms::answer_dialog(*window, forms::Answer::Cancel, nullptr, now);
  EXPECT_EQ(describe_groups(all()), ">[a b c*]");
  run(C::EditorClose);
  forms::answer_dialog(*window, forms::Answer::Discard, nullptr, now);
  EXPECT_EQ(describe_groups(all()), ">[a b*]");
  EXPECT_EQ(docs().get("c.rs"), nullptr);
}

TEST_F(TabCommandsTest, OneQuestionCoversEveryModifiedDocument) {
  three();
  documents::testing::edit(*docs().get_mut("a.rs"), 0, 0, "x");
  documents::testing::edit(*docs().get_mut("b.rs"), 0, 0, "y");
  run(C::EditorCloseAll);
  ASSERT_TRUE(window->question());
  EXPECT_EQ(window->question()->first.message, "2 files have unsaved changes: a.rs, b.rs");
  EXPECT_EQ(window->question()->first.buttons[0].label, "Save All");
  forms::answer_dialog(*window, forms::Answer::Discard, nullptr, now);
  EXPECT_EQ(describe_groups(all()), ">[]");

  // The guard of closing the project or the window names "Save All" also
  // for one document.
  three();
  documents::testing::edit(*docs().get_mut("a.rs"), 0, 0, "x");
  EXPECT_TRUE(window->ask_about_dirty(next::QuitWindow{}));
  EXPECT_EQ(window->question()->first.message, "a.rs has unsaved changes.");
  EXPECT_EQ(window->question()->first.buttons[0].label, "Save All");
}

TEST_F(TabCommandsTest, TabsClosedMeanwhileAreSkipped) {
  three();
  documents::testing::edit(*docs().get_mut("a.rs"), 0, 0, "x");
  run(C::EditorCloseAll);
  ASSERT_TRUE(window->question());
  window->close_views_now({view_of("b.rs")});
  forms::answer_dialog(*window, forms::Answer::Discard, nullptr, now);
  EXPECT_EQ(describe_groups(all()), ">[]");
}

TEST_F(TabCommandsTest, AClosedDocumentLeavesItsBookmarksBehind) {
  three();
  docs().activate("a.rs");
  ASSERT_TRUE(window->execute(C::BookmarksToggle, platform, now));
  window->close_view(view_of("a.rs"));
  ASSERT_EQ(window->stored_bookmarks().size(), 1u);
  EXPECT_EQ(window->stored_bookmarks()[0].path, "a.rs");
  EXPECT_TRUE(window->has_bookmarks());
}

TEST_F(TabCommandsTest, DroppingATabOntoAGroupShowingItsDocument) {
  three();
  run(C::EditorSplitRight);  // [a b c] >[c]
  docs().open_in("a.rs", all().active_group_id());
  ASSERT_EQ(describe_groups(all()), "[a b c*] >[c a*]");
  const std::uint64_t left = all().tree().leaves()[0];
  const std::uint64_t right = all().tree().leaves()[1];
  window->drop_tab(view_of("c.rs", 0), right, std::nullopt, 1);
  EXPECT_EQ(describe_groups(all()), "[a b*] >[a c*]") << "the existing tab moves to the drop index";
  window->drop_tab(view_of("b.rs"), left, groups::SplitDirection::Down, std::nullopt);
  EXPECT_EQ(describe_groups(all()), "[a*] >[b*] [a c*]") << "an edge drop splits the target";
  window->drop_tab(view_of("b.rs"), all().active_group_id(), groups::SplitDirection::Right,
                   std::nullopt);
  EXPECT_EQ(describe_groups(all()), "[a*] >[b*] [a c*]")
      << "a lone tab does not split its own group";
}

}  // namespace
}  // namespace vem::workbench::session
