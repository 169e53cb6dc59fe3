// The documents collection over editor groups: opening, activating, closing
// and removing documents with several views, and the binding of the active
// view.

#include "workbench/documents/documents.h"

#include <memory>

#include <gtest/gtest.h>

#include "workbench/documents/doc_fixture.h"

namespace vem::workbench::documents {
namespace {

using groups::TabKind;
using testing::open_text;

class DocumentsTest : public ::testing::Test {
 protected:
  ViewId add(const std::string& path, GroupId group = 1) {
    return documents->add_in(open_text(path, "text of " + path + "\n"), group);
  }
  // A new empty group right of the active one, made active.
  GroupId add_group() {
    return *editor_groups.split(editor_groups.active_group_id(), groups::SplitDirection::Right);
  }
  std::size_t tab_count(GroupId group) const { return editor_groups.group(group)->tabs.size(); }

  std::unique_ptr<Documents> documents = std::make_unique<Documents>();
  groups::EditorGroups& editor_groups = documents->groups();
};

TEST_F(DocumentsTest, AddingMakesTheDocumentActiveAndBound) {
  const ViewId view = add("a.txt");
  ASSERT_NE(documents->active_document(), nullptr);
  EXPECT_EQ(documents->active_document()->path, "a.txt");
  EXPECT_EQ(documents->active_document()->bound_view, view);
  EXPECT_EQ(documents->active_view(), view);
  EXPECT_EQ(documents->open_paths(), (std::vector<std::string>{"a.txt"}));
  const std::optional<session::ActiveDocument> active = documents->active();
  ASSERT_TRUE(active.has_value());
  EXPECT_EQ(active->path, "a.txt");
  EXPECT_FALSE(active->unsaved);
}

TEST_F(DocumentsTest, ViewsOfOneDocumentCloseOneByOne) {
  const ViewId first = add("a.txt");
  add("b.txt");
  const GroupId right = add_group();
  const auto [found, second] = documents->open_in("a.txt", right);
  ASSERT_TRUE(found);
  const GroupId third_group = add_group();
  const auto [found_again, third] = documents->open_in("a.txt", third_group);
  ASSERT_TRUE(found_again);
  OpenDocument* a = documents->get_mut("a.txt");
  EXPECT_EQ(a->bound_view, third);
  EXPECT_EQ(a->views(), (std::vector<ViewId>{third, first, second}));

  // The middle one goes; the others keep their order.
  EXPECT_FALSE(documents->close_view(first).has_value());
  EXPECT_EQ(a->views(), (std::vector<ViewId>{third, second}));
  EXPECT_FALSE(documents->close_view(third).has_value());
  a = documents->get_mut("a.txt");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->views(), (std::vector<ViewId>{second}));
  const std::optional<OpenDocument> closed = documents->close_view(second);
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(closed->path, "a.txt");
  EXPECT_EQ(documents->open_paths(), (std::vector<std::string>{"b.txt"}));
  EXPECT_FALSE(documents->close_view(second).has_value());
}

TEST_F(DocumentsTest, EachViewKeepsItsOwnCursor) {
  const ViewId left = add("a.txt");
  const GroupId right_group = add_group();
  const ViewId right = documents->open_in("a.txt", right_group).second;
  OpenDocument* a = documents->get_mut("a.txt");
  testing::put_cursor(*a, 5);
  ASSERT_TRUE(documents->activate_view(left));
  EXPECT_EQ(a->bound_view, left);
  EXPECT_EQ(a->doc.selection.primary().head, 0u);
  testing::put_cursor(*a, 2);
  ASSERT_TRUE(documents->activate_view(right));
  EXPECT_EQ(a->doc.selection.primary().head, 5u);
  EXPECT_FALSE(documents->activate_view(999));
}

TEST_F(DocumentsTest, ActivateFindsExistingTabsFirst) {
  add("a.txt");
  const GroupId right = add_group();
  const ViewId b_view = add("b.txt", right);
  const ViewId a_in_right = documents->open_in("a.txt", right).second;
  const ViewId a_in_left = *editor_groups.view_in(1, TabKind::document("a.txt"));
  documents->activate_view(b_view);
  // Shown in the active group: that tab.
  documents->activate("a.txt");
  EXPECT_EQ(documents->active_view(), a_in_right);
  // Shown only in another group: that group's tab, no second tab.
  documents->activate_view(a_in_left);
  documents->activate("b.txt");
  EXPECT_EQ(documents->active_view(), b_view);
  EXPECT_EQ(tab_count(1), 1u);
  // Neither open nor shown: nothing opens.
  const std::size_t tabs_before = tab_count(editor_groups.active_group_id());
  documents->activate("missing.txt");
  EXPECT_EQ(tab_count(editor_groups.active_group_id()), tabs_before);
}

TEST_F(DocumentsTest, ActivateOpensATabForAnOpenDocumentWithoutOne) {
  const ViewId view = add("a.txt");
  OpenDocument* a = documents->get_mut("a.txt");
  // A document whose tabs were taken out elsewhere still open: a new tab.
  editor_groups.remove(view);
  a->remove_view(view);
  documents->activate("a.txt");
  ASSERT_TRUE(documents->active_view().has_value());
  EXPECT_EQ(a->bound_view, documents->active_view());
}

TEST_F(DocumentsTest, OpenInWithoutTheDocumentChangesNothing) {
  add("a.txt");
  const auto [found, view] = documents->open_in("b.txt", 1);
  EXPECT_FALSE(found);
  EXPECT_EQ(tab_count(1), 1u);
  // Asking again for a group that shows it gives its tab.
  const ViewId existing = editor_groups.group(1)->tabs.front().view;
  EXPECT_EQ(documents->open_in("a.txt", 1), std::make_pair(true, existing));
}

TEST_F(DocumentsTest, RemoveClosesEveryTab) {
  add("a.txt");
  add("b.txt");
  const GroupId right = add_group();
  documents->open_in("a.txt", right);
  const std::optional<OpenDocument> removed = documents->remove("a.txt");
  ASSERT_TRUE(removed.has_value());
  EXPECT_TRUE(editor_groups.views_of(TabKind::document("a.txt")).empty());
  // Both tabs are remembered as one closed tab of the path.
  ASSERT_EQ(editor_groups.closed_tabs().size(), 1u);
  EXPECT_EQ(editor_groups.closed_tabs().front().kind, TabKind::document("a.txt"));
  EXPECT_EQ(documents->open_paths(), (std::vector<std::string>{"b.txt"}));
  EXPECT_FALSE(documents->remove("a.txt").has_value());
}

TEST_F(DocumentsTest, CycleWrapsBothWays) {
  const ViewId a = add("a.txt");
  add("b.txt");
  const ViewId c = add("c.txt");
  documents->activate_view(a);
  documents->cycle(-1);
  EXPECT_EQ(documents->active_view(), c);
  documents->cycle(1);
  EXPECT_EQ(documents->active_view(), a);
  documents->cycle(7);  // 7 mod 3 = 1
  EXPECT_EQ(documents->active_document()->path, "b.txt");
  EXPECT_EQ(documents->active_document()->bound_view, documents->active_view());
  add_group();
  documents->cycle(1);  // a group without tabs
  EXPECT_FALSE(documents->active_view().has_value());
}

TEST_F(DocumentsTest, LastViewsDirtyNeedsEveryView) {
  const ViewId left = add("a.txt");
  const ViewId right = documents->open_in("a.txt", add_group()).second;
  const ViewId b_view = add("b.txt");
  OpenDocument* a = documents->get_mut("a.txt");
  a->doc.insert("x");
  a->after_edit();
  EXPECT_TRUE(documents->has_unsaved());
  EXPECT_TRUE(documents->last_views_dirty({left}).empty());
  EXPECT_EQ(documents->last_views_dirty({left, right, b_view}),
            (std::vector<std::string>{"a.txt"}));
  // A pending encoding conversion alone counts as unsaved.
  documents->get_mut("b.txt")->pending_encoding =
      std::make_pair(core::encoding::TextEncoding(core::encoding::TextEncoding::Utf16Le), true);
  EXPECT_EQ(documents->last_views_dirty({b_view}), (std::vector<std::string>{"b.txt"}));
}

TEST_F(DocumentsTest, SyncWithAnImageTabKeepsTheBinding) {
  const ViewId left = add("a.txt");
  const ViewId right = documents->open_in("a.txt", add_group()).second;
  OpenDocument* a = documents->get_mut("a.txt");
  EXPECT_EQ(a->bound_view, right);
  const ViewId image =
      editor_groups.open(editor_groups.active_group_id(), TabKind::image("pic.png"));
  documents->sync();
  EXPECT_EQ(a->bound_view, right);
  EXPECT_EQ(documents->active_view(), image);
  EXPECT_EQ(documents->active_document(), nullptr);
  EXPECT_EQ(documents->bind_view(image), nullptr);
  EXPECT_EQ(documents->bind_view(left), a);
  EXPECT_EQ(a->bound_view, left);
}

TEST_F(DocumentsTest, ClearDropsEverything) {
  add("a.txt");
  add_group();
  documents->clear();
  EXPECT_TRUE(documents->docs().empty());
  ASSERT_EQ(editor_groups.groups().size(), 1u);
  EXPECT_EQ(editor_groups.groups().front().id, 1u);
  EXPECT_TRUE(editor_groups.groups().front().tabs.empty());
  EXPECT_EQ(editor_groups.active_group_id(), 1u);
  EXPECT_EQ(editor_groups.next_group_id(), 2u);
}

TEST_F(DocumentsTest, DocumentIdsAreNeverReused) {
  add("a.txt");
  const std::uint64_t first = documents->get("a.txt")->id;
  documents->remove("a.txt");
  add("a.txt");
  EXPECT_GT(documents->get("a.txt")->id, first);
}

}  // namespace
}  // namespace vem::workbench::documents
