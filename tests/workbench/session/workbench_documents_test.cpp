// The window's open documents and editor groups as the project restore and
// snapshot see them: the saved editor layout, the bookmarks, and the place
// of the last edit.

#include <memory>

#include <gtest/gtest.h>

#include "core/project/project.h"
#include "core/support/temp_tree.h"
#include "workbench/documents/doc_fixture.h"
#include "workbench/session/workbench.h"
#include "workbench/support/fake_waker.h"

namespace vem::workbench::session {
namespace {

namespace cfg = core::config;
namespace pj = core::project;
using documents::testing::open_text;

constexpr std::string_view kText = "zero\none\ntwo\nthree\nfour\nfive\n";

pj::ViewState view(std::string path, std::uint32_t line, bool pinned = false) {
  pj::ViewState state;
  state.path = std::move(path);
  state.line = line;
  state.column = 1;
  state.pinned = pinned;
  return state;
}

struct WorkbenchDocumentsTest : ::testing::Test {
  test::TempTree tree;
  std::filesystem::path project = tree.mkdir("project");
  app::Shared shared = app::Shared::create(cfg::ConfigStore(tree.path() / "config"));
  std::shared_ptr<test::FakeWaker> waker = test::make_waker();
  Instant now = Clock::now();

  WorkbenchDocumentsTest() {
    for (const char* name : {"a.rs", "b.rs", "c.rs"})
      tree.write(std::string("project/") + name, kText);
  }

  std::unique_ptr<Workbench> make() {
    WorkbenchOptions options;
    options.parts.watching = nullptr;
    return Workbench::in_app(shared, waker, std::move(options));
  }

  // Two groups side by side: a.rs (pinned) and b.rs on the left, b.rs
  // active; c.rs with a fold on the right, the active group.
  static pj::ProjectState saved_state() {
    pj::ProjectState state;
    pj::EditorLayoutState editor;
    pj::GroupState left;
    left.tabs = {view("a.rs", 2, true), view("b.rs", 4)};
    left.tabs[1].scroll_line = 1;
    left.active = 1;
    pj::GroupState right;
    right.tabs = {view("c.rs", 0)};
    right.tabs[0].folds = {pj::Fold{1, 3}};
    right.active = 0;
    editor.groups = {left, right};
    editor.split = pj::SplitState{pj::SplitState::Split(pj::SplitAxis::Row, 0.3f,
                                                        pj::SplitState{pj::SplitState::Group{0}},
                                                        pj::SplitState{pj::SplitState::Group{1}})};
    editor.active_group = 1;
    state.editor = std::move(editor);
    state.bookmarks = {{"a.rs", 1, "first"}, {"c.rs", 3, std::nullopt}};
    return state;
  }
};

TEST_F(WorkbenchDocumentsTest, ARestoredLayoutAndItsBookmarksSnapshotBackUnchanged) {
  const pj::ProjectState saved = saved_state();
  ASSERT_TRUE(pj::Project(project).save_state(saved).has_value());
  auto window = make();
  ASSERT_TRUE(window->open_workspace(project, now));

  const groups::EditorGroups& groups = window->documents().groups();
  ASSERT_EQ(groups.groups().size(), 2u);
  EXPECT_EQ(groups.tree().leaves(), (std::vector<std::uint64_t>{1, 2}));
  EXPECT_EQ(groups.active_group_id(), 2u);
  EXPECT_TRUE(groups.group(1)->tabs.front().pinned);

  // Before any file has loaded, the tabs keep what was saved for them.
  std::optional<pj::ProjectState> snapshot = window->project_snapshot();
  ASSERT_TRUE(snapshot.has_value());
  EXPECT_EQ(snapshot->editor, saved.editor);
  EXPECT_EQ(snapshot->bookmarks, saved.bookmarks);

  // Once the files have loaded, their documents tell the same.
  for (const char* name : {"a.rs", "b.rs", "c.rs"}) {
    window->add_loaded(open_text(name, kText));
    window->restore_tab(name);
  }
  EXPECT_EQ(window->documents().docs().size(), 3u);
  EXPECT_TRUE(window->stored_bookmarks().empty());
  const documents::OpenDocument* c = window->documents().get("c.rs");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->folds.regions().size(), 1u);
  EXPECT_TRUE(c->bookmarks.has(3));
  snapshot = window->project_snapshot();
  ASSERT_TRUE(snapshot.has_value());
  EXPECT_EQ(snapshot->editor, saved.editor);
  EXPECT_EQ(snapshot->bookmarks, saved.bookmarks);
  EXPECT_TRUE(window->has_bookmarks());
}

TEST_F(WorkbenchDocumentsTest, TwoViewsOfOneFileKeepTheirOwnPlaces) {
  pj::ProjectState saved;
  pj::EditorLayoutState editor;
  editor.groups = {pj::GroupState{{view("a.rs", 1)}, 0}, pj::GroupState{{view("a.rs", 4)}, 0}};
  editor.groups[1].tabs[0].scroll_line = 2;
  editor.split = pj::SplitState{pj::SplitState::Split(pj::SplitAxis::Column, 0.5f,
                                                      pj::SplitState{pj::SplitState::Group{0}},
                                                      pj::SplitState{pj::SplitState::Group{1}})};
  saved.editor = editor;
  ASSERT_TRUE(pj::Project(project).save_state(saved).has_value());
  auto window = make();
  ASSERT_TRUE(window->open_workspace(project, now));
  window->add_loaded(open_text("a.rs", kText));
  window->restore_tab("a.rs");
  ASSERT_EQ(window->documents().get("a.rs")->views().size(), 2u);
  const std::optional<pj::ProjectState> snapshot = window->project_snapshot();
  ASSERT_TRUE(snapshot.has_value());
  EXPECT_EQ(snapshot->editor, saved.editor);
}

TEST_F(WorkbenchDocumentsTest, BookmarksInOpenDocumentsAreSaved) {
  pj::ProjectState saved;
  saved.bookmarks = {{"b.rs", 2, "kept"}};
  ASSERT_TRUE(pj::Project(project).save_state(saved).has_value());
  auto window = make();
  ASSERT_TRUE(window->open_workspace(project, now));
  window->add_loaded(open_text("a.rs", kText));
  // A bookmark set in an open document lives only there.
  window->documents().get_mut("a.rs")->bookmarks.toggle(4);
  ASSERT_EQ(window->stored_bookmarks().size(), 1u);
  std::optional<pj::ProjectState> snapshot = window->project_snapshot();
  ASSERT_TRUE(snapshot.has_value());
  EXPECT_EQ(snapshot->bookmarks,
            (std::vector<pj::BookmarkState>{{"a.rs", 4, std::nullopt}, {"b.rs", 2, "kept"}}));
  // Closing the project writes it, and the next restore brings it back.
  window->close_workspace_now(now);
  EXPECT_EQ(pj::Project(project).load_state().bookmarks, snapshot->bookmarks);
  ASSERT_TRUE(window->open_workspace(project, now));
  EXPECT_EQ(window->bookmarks().size(), 2u);
}

TEST_F(WorkbenchDocumentsTest, SavedBookmarksOfMissingFilesAreDroppedOnRestore) {
  pj::ProjectState saved;
  saved.bookmarks = {{"gone.rs", 0, std::nullopt},
                     {"../outside.rs", 0, std::nullopt},
                     {"c.rs", 1, std::string(300, 'x')}};
  ASSERT_TRUE(pj::Project(project).save_state(saved).has_value());
  auto window = make();
  ASSERT_TRUE(window->open_workspace(project, now));
  ASSERT_EQ(window->stored_bookmarks().size(), 1u);
  EXPECT_EQ(window->stored_bookmarks().front().path, "c.rs");
  EXPECT_EQ(window->stored_bookmarks().front().label, std::string(200, 'x'));
}

TEST_F(WorkbenchDocumentsTest, SavedTabsOfMissingFilesAreDroppedAndEmptyGroupsPruned) {
  pj::ProjectState saved = saved_state();
  std::filesystem::remove(project / "c.rs");
  ASSERT_TRUE(pj::Project(project).save_state(saved).has_value());
  auto window = make();
  ASSERT_TRUE(window->open_workspace(project, now));
  const groups::EditorGroups& groups = window->documents().groups();
  ASSERT_EQ(groups.groups().size(), 1u);
  EXPECT_EQ(groups.group(1)->tabs.size(), 2u);
  std::optional<pj::ProjectState> snapshot = window->project_snapshot();
  ASSERT_TRUE(snapshot.has_value());
  ASSERT_TRUE(snapshot->editor.has_value());
  ASSERT_EQ(snapshot->editor->groups.size(), 1u);
  EXPECT_EQ(snapshot->editor->groups[0], saved.editor->groups[0]);
}

TEST_F(WorkbenchDocumentsTest, TheLastEditIsWhereUnsavedTextChanged) {
  auto window = make();
  ASSERT_TRUE(window->open_workspace(project, now));
  window->add_loaded(open_text("a.rs", kText));
  documents::OpenDocument& a = *window->documents().get_mut("a.rs");
  window->process(now);
  EXPECT_FALSE(window->navigation().history().last_edit().has_value());
  documents::testing::put_cursor(a, a.doc.pos_at(3, 0));
  documents::testing::edit(a, a.doc.pos_at(3, 0), a.doc.pos_at(3, 0), "x");
  window->process(now);
  const std::optional<navigation::Location>& last = window->navigation().history().last_edit();
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->path, "a.rs");
  EXPECT_EQ(last->line, 3u);
  EXPECT_EQ(last->group, 1u);
  EXPECT_EQ(window->active_location(), last);
}

}  // namespace
}  // namespace vem::workbench::session
