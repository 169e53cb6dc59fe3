// Bookmarks across open and closed files, and the line marks they live in.

#include "workbench/documents/bookmarks.h"

#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "workbench/documents/doc_fixture.h"

namespace vem::workbench::documents {
namespace {

using testing::open_text;

TEST(LineMarks, ToggleAndInsert) {
  DocBookmarks marks;
  EXPECT_TRUE(marks.toggle(4));
  EXPECT_FALSE(marks.toggle(4));
  EXPECT_TRUE(marks.empty());
  EXPECT_EQ(marks.insert(2, "first"), std::nullopt);
  EXPECT_EQ(marks.insert(2, "second"), "first");
  EXPECT_EQ(marks.insert(1, std::nullopt), std::nullopt);
  EXPECT_EQ(marks.to_list("a.txt"),
            (std::vector<Bookmark>{{"a.txt", 1, std::nullopt}, {"a.txt", 2, "second"}}));
}

TEST(LineMarks, FollowTheText) {
  OpenDocument document = open_text("a.txt", "zero\none\ntwo\nthree\nfour\nfive\n");
  document.bookmarks.insert(2, "two");
  document.bookmarks.insert(4, "four");
  document.breakpoints.insert(3, std::nullopt);
  // Two lines inserted above move every mark down by two.
  testing::edit(document, 0, 0, "new\nnew\n");
  EXPECT_EQ(document.bookmarks.to_list("a.txt"),
            (std::vector<Bookmark>{{"a.txt", 4, "two"}, {"a.txt", 6, "four"}}));
  // Joining the lines between the marks leaves the first one's label.
  const std::size_t start = document.doc.pos_at(4, 3);
  const std::size_t end = document.doc.pos_at(6, 0);
  testing::edit(document, start, end, "");
  EXPECT_EQ(document.bookmarks.to_list("a.txt"), (std::vector<Bookmark>{{"a.txt", 4, "two"}}));
  EXPECT_EQ(document.breakpoints.to_list("a.txt"),
            (std::vector<Bookmark>{{"a.txt", 4, std::nullopt}}));
  // Deleting the marked line moves the mark to where the deletion started.
  testing::edit(document, document.doc.pos_at(3, 0), document.doc.pos_at(5, 0), "");
  EXPECT_EQ(document.bookmarks.marks().front().line, 3u);
}

class BookmarksTest : public ::testing::Test {
 protected:
  OpenDocument& open(const std::string& path, std::string_view text) {
    documents.add_in(open_text(path, text), documents.groups().active_group_id());
    return *documents.get_mut(path);
  }
  Documents documents;
  std::vector<Bookmark> stored;
};

TEST_F(BookmarksTest, TheLimitIsFiveHundred) {
  for (std::uint64_t i = 0; i < 499; ++i)
    stored.push_back({"other.txt", i, std::nullopt});
  OpenDocument& a = open("a.txt", "zero\none\n");
  a.bookmarks.insert(0, std::nullopt);
  testing::put_cursor(a, a.doc.pos_at(1, 0));
  const std::uint64_t generation = a.generation;
  EXPECT_EQ(toggle_bookmark(stored, documents), "A project keeps at most 500 bookmarks.");
  EXPECT_FALSE(a.bookmarks.has(1));
  EXPECT_EQ(a.generation, generation);
  testing::put_cursor(a, 0);
  EXPECT_EQ(toggle_bookmark(stored, documents), std::nullopt);
  EXPECT_FALSE(a.bookmarks.has(0));
  EXPECT_GT(a.generation, generation);
  testing::put_cursor(a, a.doc.pos_at(1, 0));
  EXPECT_EQ(toggle_bookmark(stored, documents), std::nullopt);
  EXPECT_TRUE(a.bookmarks.has(1));
}

TEST_F(BookmarksTest, ReadOnlyDocumentsTakeNone) {
  OpenDocument& a = open("a.txt", "zero\n");
  a.read_only = true;
  EXPECT_EQ(toggle_bookmark(stored, documents), std::nullopt);
  EXPECT_TRUE(a.bookmarks.empty());
}

TEST_F(BookmarksTest, ListSortsStoredAndOpenMarks) {
  stored = {{"c.txt", 3, std::nullopt}, {"a.txt", 9, std::nullopt}, {"b.txt", 0, "x"}};
  OpenDocument& a = open("a.txt", "zero\none\ntwo\n");  // stored a.txt marks give way
  a.bookmarks.insert(2, std::nullopt);
  EXPECT_EQ(all_bookmarks(stored, documents),
            (std::vector<Bookmark>{
                {"a.txt", 2, std::nullopt}, {"b.txt", 0, "x"}, {"c.txt", 3, std::nullopt}}));
  EXPECT_TRUE(has_bookmarks({}, documents));
  a.bookmarks.clear();
  EXPECT_FALSE(has_bookmarks({}, documents));
}

TEST(NextBookmark, WrapsAroundAndSkipsTheCursorLine) {
  const std::vector<Bookmark> all = {
      {"a.txt", 2, std::nullopt}, {"a.txt", 20, std::nullopt}, {"b.txt", 7, std::nullopt}};
  using Place = std::optional<std::pair<std::string, std::uint64_t>>;
  EXPECT_EQ(next_bookmark(all, Place{{"b.txt", 7}}, true), (BookmarkJump{"a.txt", 2, 0}));
  EXPECT_EQ(next_bookmark(all, Place{{"a.txt", 2}}, true), (BookmarkJump{"a.txt", 20, 15}));
  EXPECT_EQ(next_bookmark(all, Place{{"a.txt", 2}}, false), (BookmarkJump{"b.txt", 7, 2}));
  EXPECT_EQ(next_bookmark(all, Place{{"a.txt", 5}}, false), (BookmarkJump{"a.txt", 2, 0}));
  EXPECT_EQ(next_bookmark(all, std::nullopt, true), (BookmarkJump{"a.txt", 2, 0}));
  EXPECT_EQ(next_bookmark({}, std::nullopt, true), std::nullopt);
}

TEST_F(BookmarksTest, ShowListsLabelsAndLineText) {
  EXPECT_EQ(show_bookmarks(stored, documents).notice,
            "No bookmarks. Toggle Bookmark marks the cursor's line.");
  stored = {{"closed.txt", 0, "note"}};
  OpenDocument& a = open("src/a.txt", "zero\n   \t" + std::string(100, 'x') + "  \n");
  a.bookmarks.insert(1, std::nullopt);
  const BookmarkList list = show_bookmarks(stored, documents);
  EXPECT_FALSE(list.notice.has_value());
  ASSERT_EQ(list.rows.size(), 2u);
  EXPECT_EQ(list.rows[0], (BookmarkRow{"note \u2014 closed.txt:1", "", "closed.txt", 0}));
  EXPECT_EQ(list.rows[1], (BookmarkRow{"src/a.txt:2", std::string(80, 'x'), "src/a.txt", 1}));
}

TEST_F(BookmarksTest, ClearReportsTheCount) {
  EXPECT_EQ(clear_bookmarks(stored, documents), std::nullopt);
  stored = {{"b.txt", 0, std::nullopt}};
  EXPECT_EQ(clear_bookmarks(stored, documents), "Removed 1 bookmark.");
  stored = {{"b.txt", 0, std::nullopt}};
  OpenDocument& a = open("a.txt", "zero\none\n");
  a.bookmarks.insert(0, std::nullopt);
  a.bookmarks.insert(1, std::nullopt);
  const std::uint64_t generation = a.generation;
  EXPECT_EQ(clear_bookmarks(stored, documents), "Removed 3 bookmarks.");
  EXPECT_TRUE(stored.empty());
  EXPECT_TRUE(a.bookmarks.empty());
  EXPECT_EQ(a.generation, generation + 1);
}

TEST_F(BookmarksTest, MarksComeBackWhenTheFileOpensAgain) {
  std::vector<StoredBreakpoint> breakpoints = {{"a.txt", 1}, {"b.txt", 4}};
  stored = {{"a.txt", 0, "top"}, {"a.txt", 40, std::nullopt}, {"b.txt", 2, std::nullopt}};
  OpenDocument& a = open("a.txt", "zero\none\ntwo");
  adopt_marks(a, stored, breakpoints);
  // The mark past the end of the shorter file lands on its last line.
  EXPECT_EQ(a.bookmarks.to_list("a.txt"),
            (std::vector<Bookmark>{{"a.txt", 0, "top"}, {"a.txt", 2, std::nullopt}}));
  EXPECT_EQ(a.breakpoints.to_list("a.txt"), (std::vector<Bookmark>{{"a.txt", 1, std::nullopt}}));
  EXPECT_EQ(stored, (std::vector<Bookmark>{{"b.txt", 2, std::nullopt}}));
  EXPECT_EQ(breakpoints, (std::vector<StoredBreakpoint>{{"b.txt", 4}}));
  // Edited and closed: the stored lists take the document's marks.
  testing::edit(a, 0, 0, "new\n");
  const std::optional<OpenDocument> closed = documents.close_view(*a.bound_view);
  ASSERT_TRUE(closed.has_value());
  release_marks(*closed, stored, breakpoints);
  EXPECT_EQ(stored,
            (std::vector<Bookmark>{
                {"b.txt", 2, std::nullopt}, {"a.txt", 1, "top"}, {"a.txt", 3, std::nullopt}}));
  EXPECT_EQ(breakpoints, (std::vector<StoredBreakpoint>{{"b.txt", 4}, {"a.txt", 2}}));
  // Opened again, the same marks are back.
  OpenDocument& again = open("a.txt", "new\nzero\none\ntwo");
  adopt_marks(again, stored, breakpoints);
  EXPECT_EQ(again.bookmarks.to_list("a.txt"),
            (std::vector<Bookmark>{{"a.txt", 1, "top"}, {"a.txt", 3, std::nullopt}}));
}

TEST(RestoreBookmarks, KeepsExistingFilesAndCleansLabels) {
  const std::set<std::string> files = {"a.txt", "b.txt"};
  std::vector<core::project::BookmarkState> saved = {
      {"a.txt", 1, std::string(300, 'y')},
      {"gone.txt", 2, std::nullopt},
      {"b.txt", 3, std::string("   \t ")},
      {"b.txt", 4, std::string("  keep  ")},
  };
  const std::vector<Bookmark> stored =
      restore_bookmarks(saved, [&](const std::string& path) { return files.contains(path); });
  EXPECT_EQ(stored, (std::vector<Bookmark>{{"a.txt", 1, std::string(200, 'y')},
                                           {"b.txt", 3, std::nullopt},
                                           {"b.txt", 4, "  keep  "}}));
  saved.assign(600, core::project::BookmarkState{"a.txt", 0, std::nullopt});
  EXPECT_EQ(restore_bookmarks(saved, [](const std::string&) { return true; }).size(), 500u);
  EXPECT_EQ(saved_bookmarks({{"a.txt", 7, "l"}}),
            (std::vector<core::project::BookmarkState>{{"a.txt", 7, "l"}}));
}

}  // namespace
}  // namespace vem::workbench::documents
