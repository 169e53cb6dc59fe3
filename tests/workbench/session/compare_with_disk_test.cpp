// Comparing an open document with its file on disk: the comparison lands on
// the document, a deleted file compares with an empty text, and a file that
// cannot be read is told without touching the document.

#include <string>

#include <gtest/gtest.h>

#include "workbench/session/document_io_fixture.h"

namespace vem::workbench::session {
namespace {

using compare::CompareKind;
using compare::RowKind;
using testing::DocumentIoTest;

using CompareWithDiskTest = DocumentIoTest;

TEST_F(CompareWithDiskTest, TheDisksTextAndTheBufferAreComparedOnTheDocument) {
  write("a.txt", "one\ntwo\n");
  ASSERT_NE(open("a.txt"), nullptr);
  type("a.txt", "mine ");
  write("a.txt", "one\nTWO\n");
  window->compare_with_disk("a.txt");
  EXPECT_EQ(doc("a.txt")->compare, nullptr);  // read in the background
  pump();
  const documents::OpenDocument* a = doc("a.txt");
  ASSERT_NE(a->compare, nullptr);
  const compare::Compare& compare = *a->compare;
  EXPECT_EQ(compare.kind, CompareKind::Disk);
  EXPECT_EQ(compare.title(), "Disk \u2194 Unsaved");
  EXPECT_EQ(compare.old_text.to_string(), "one\nTWO\n");
  EXPECT_EQ(compare.version, a->doc.edit_count);
  // "one" became "mine one", "TWO" on disk is "two" here: one block.
  EXPECT_EQ(compare.change_count, 1u);
  EXPECT_EQ(compare.rows.size(), 2u);
  EXPECT_EQ(compare.rows[0].kind, RowKind::Modified);
  EXPECT_TRUE(toasts().empty());
  // The document is unchanged and the window sees it as compared.
  EXPECT_EQ(a->doc.text.to_string(), "mine one\ntwo\n");
  ASSERT_TRUE(window->documents().active().has_value());
  EXPECT_TRUE(window->documents().active()->compare);
}

TEST_F(CompareWithDiskTest, ADeletedFileComparesWithAnEmptyText) {
  write("a.txt", "one\ntwo\n");
  ASSERT_NE(open("a.txt"), nullptr);
  std::filesystem::remove(project / "a.txt");
  window->compare_with_disk("a.txt");
  pump();
  const documents::OpenDocument* a = doc("a.txt");
  ASSERT_NE(a->compare, nullptr);
  EXPECT_EQ(a->compare->old_text.to_string(), "");
  ASSERT_EQ(a->compare->rows.size(), 2u);
  EXPECT_EQ(a->compare->rows[0].kind, RowKind::Inserted);
  EXPECT_EQ(a->compare->rows[1].kind, RowKind::Inserted);
  EXPECT_TRUE(toasts().empty());
}

TEST_F(CompareWithDiskTest, AFileThatCannotBeReadIsToldAndTheDocumentKeepsNoComparison) {
  write("a.txt", "one\n");
  ASSERT_NE(open("a.txt"), nullptr);
  write("a.txt", std::string("\0\1\2", 3));
  window->compare_with_disk("a.txt");
  pump();
  EXPECT_EQ(doc("a.txt")->compare, nullptr);
  ASSERT_EQ(toasts().size(), 1u);
  EXPECT_TRUE(toasts()[0].starts_with("Cannot compare a.txt with the disk: ")) << toasts()[0];
  EXPECT_EQ(last_level(), notify::kError);
  EXPECT_EQ(doc("a.txt")->doc.text.to_string(), "one\n");
}

TEST_F(CompareWithDiskTest, AReadOnlyDocumentOpenedForTheComparisonGoesWhenItFails) {
  write("a.txt", "one\n");
  ASSERT_NE(open("a.txt"), nullptr);
  doc("a.txt")->read_only = true;
  write("a.txt", std::string("\0\1\2", 3));
  window->compare_with_disk("a.txt");
  pump();
  EXPECT_EQ(doc("a.txt"), nullptr);
  EXPECT_EQ(toasts().size(), 1u);
}

TEST_F(CompareWithDiskTest, TheAnswerForAClosedDocumentIsDropped) {
  write("a.txt", "one\n");
  ASSERT_NE(open("a.txt"), nullptr);
  write("a.txt", "two\n");
  window->compare_with_disk("a.txt");
  ASSERT_TRUE(window->documents().remove("a.txt").has_value());
  // Opened again: another document, which the answer is not for.
  window->open_file("a.txt");
  pump();
  pump();
  ASSERT_NE(doc("a.txt"), nullptr);
  EXPECT_EQ(doc("a.txt")->compare, nullptr);
  EXPECT_TRUE(toasts().empty());
}

TEST_F(CompareWithDiskTest, NothingHappensForAPathThatIsNotOpen) {
  window->compare_with_disk("missing.txt");
  pump();
  EXPECT_TRUE(toasts().empty());
}

TEST(CompareKindLabel, NamesTheOtherSide) {
  EXPECT_EQ(compare_kind_label(CompareKind::Disk), "the disk");
  EXPECT_EQ(compare_kind_label(CompareKind::Head), "HEAD");
  EXPECT_EQ(compare_kind_label(CompareKind::Revision), "the commit");
}

}  // namespace
}  // namespace vem::workbench::session
