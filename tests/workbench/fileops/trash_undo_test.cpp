// Deleting to the trash after the question, and undoing renames, moves,
// copies and new entries, on real files with a trash of the test's own.

#include <gtest/gtest.h>

#include "workbench/fileops/delete_question.h"
#include "workbench/fileops/fileops_window.h"
#include "workbench/forms/answer_dialog.h"

namespace vem::workbench::session::testing {
namespace {

struct TrashUndoTest : FileOpsWindow {
  void confirm() {
    forms::answer_dialog(*window, forms::Answer::Confirm, nullptr, now);
    settle();
  }
};

TEST_F(TrashUndoTest, DeleteAsksFirstAndMovesToTheTrash) {
  mkdir("src");
  write("src/a.rs", "fn main() {}\n");
  ASSERT_NE(open("src/a.rs"), nullptr);
  window->request_delete_entries({{"src/a.rs", false}}, now);
  ASSERT_TRUE(window->question());
  EXPECT_EQ(window->question()->first.title, "Delete a.rs?");
  EXPECT_EQ(window->question()->first.message,
            "\"src/a.rs\" is moved to the trash. 1 open document is affected. Nothing is deleted "
            "for good; without a trash nothing is deleted.");
  EXPECT_TRUE(exists("src/a.rs"));
  confirm();
  EXPECT_FALSE(exists("src/a.rs"));
  EXPECT_TRUE(std::filesystem::exists(trash_can / "1-a.rs"));
  EXPECT_EQ(last_toast(), "Moved \"a.rs\" to the trash.");
  EXPECT_FALSE(window->file_ops().busy());
  // Nothing to undo: deletions are not recorded.
  undo();
  EXPECT_EQ(last_toast(), "No file operation to undo.");
}

TEST_F(TrashUndoTest, TheProjectFolderAloneAsksNothing) {
  window->request_delete_entries({{"", true}}, now);
  EXPECT_FALSE(window->question());
}

TEST_F(TrashUndoTest, OneFailureOfThreeIsNamed) {
  write("a.txt", "a");
  write("b.txt", "b");
  write("c.txt", "c");
  trash_refuses.insert("b.txt");
  window->request_delete_entries({{"a.txt", false}, {"b.txt", false}, {"c.txt", false}}, now);
  EXPECT_EQ(window->question()->first.title, "Delete 3 items?");
  confirm();
  EXPECT_FALSE(exists("a.txt"));
  EXPECT_TRUE(exists("b.txt"));
  EXPECT_EQ(last_toast(),
            "2 of 3 moved to the trash; nothing was deleted for good. Not moved: b.txt: the trash "
            "is full");
  EXPECT_EQ(last_level(), 2);
}

TEST_F(TrashUndoTest, ConfirmingWhileACopyRunsOnlyTells) {
  write("a.txt", "a");
  window->request_delete_entries({{"a.txt", false}}, now);
  window->begin_op(OpKind::Copy, "Copying", {}, now);
  forms::answer_dialog(*window, forms::Answer::Confirm, nullptr, now);
  EXPECT_EQ(last_toast(), "Another file operation is running; wait for it to finish.");
  window->run_platform_requests(platform);
  EXPECT_TRUE(platform.trashed.empty());
}

TEST_F(TrashUndoTest, AnAnswerForAnotherOperationChangesNothing) {
  write("a.txt", "a");
  window->request_delete_entries({{"a.txt", false}}, now);
  forms::answer_dialog(*window, forms::Answer::Confirm, nullptr, now);
  const std::uint64_t id = window->file_ops().running->id;
  window->file_op_trashed(id + 1, "a.txt", std::nullopt, now);
  EXPECT_TRUE(window->file_ops().running);
  window->file_op_trashed(id, "other.txt", std::nullopt, now);
  EXPECT_TRUE(window->file_ops().running);
  settle();
  EXPECT_FALSE(window->file_ops().running);
}

TEST_F(TrashUndoTest, UndoOfARenameMovesItBack) {
  write("a.txt", "a");
  rename("a.txt", "b.txt");
  EXPECT_TRUE(exists("b.txt"));
  undo();
  EXPECT_TRUE(exists("a.txt"));
  EXPECT_FALSE(exists("b.txt"));
  EXPECT_EQ(last_toast(), "Undone: moved back \"b.txt\" to the project folder.");
}

TEST_F(TrashUndoTest, UndoOfARenameAfterTheFileWasReplacedLeavesIt) {
  write("a.txt", "a");
  rename("a.txt", "b.txt");
  // Saved through a temporary file and a rename: a new entry under the name.
  write("b.txt.tmp", "new inode");
  std::filesystem::rename(project / "b.txt.tmp", project / "b.txt");
  undo();
  EXPECT_TRUE(exists("b.txt"));
  EXPECT_FALSE(exists("a.txt"));
  EXPECT_EQ(last_toast(),
            "Nothing was changed. Failed (left unchanged): b.txt: it changed since; left as it "
            "is.");
}

TEST_F(TrashUndoTest, UndoOfACopyTrashesTheCopyWhileUnchanged) {
  write("a.txt", "a");
  write("b.txt", "b");
  mkdir("dst");
  copy({"a.txt", "b.txt"}, "dst");
  write("dst/b.txt", "edited since");
  undo();
  EXPECT_FALSE(exists("dst/a.txt"));
  EXPECT_TRUE(exists("dst/b.txt"));
  EXPECT_TRUE(toasted("Not undone for dst/b.txt: changed since, left as it is."));
  EXPECT_EQ(last_toast(), "Undone: moved \"a.txt\" to the trash.");
}

TEST_F(TrashUndoTest, UndoOfANewFileTrashesOnlyTheFile) {
  new_entry("", "a/b/c.txt", false);
  EXPECT_TRUE(exists("a/b/c.txt"));
  undo();
  EXPECT_FALSE(exists("a/b/c.txt"));
  EXPECT_TRUE(std::filesystem::is_directory(project / "a/b"));
}

TEST_F(TrashUndoTest, UndoWhileAnOperationRunsKeepsTheEntry) {
  write("a.txt", "a");
  rename("a.txt", "b.txt");
  window->begin_op(OpKind::Copy, "Copying", {}, now);
  window->undo_file_op(now);
  EXPECT_EQ(last_toast(), "Another file operation is running; wait for it to finish.");
  EXPECT_EQ(window->file_ops().history.size(), 1u);
}

TEST_F(TrashUndoTest, UndoOfAMoveRefusesAnEntryWithAnUnsavedDocumentAtItsOldPlace) {
  write("a.txt", "a");
  write("b.txt", "b");
  mkdir("dst");
  move({"a.txt", "b.txt"}, "dst");
  // A new, unsaved file at a.txt's old place.
  write("a.txt", "new");
  ASSERT_NE(open("a.txt"), nullptr);
  type("a.txt", "x");
  undo();
  EXPECT_TRUE(exists("dst/a.txt"));
  EXPECT_TRUE(exists("b.txt"));
  EXPECT_EQ(last_toast(),
            "Undone: moved back 1 of 2 items. Failed (left unchanged): dst/a.txt: a document with "
            "unsaved changes is open at its old place.");
}

TEST_F(TrashUndoTest, TwentyOneOperationsKeepTwenty) {
  write("f0", "x");
  for (int i = 0; i < 21; ++i)
    rename("f" + std::to_string(i), "f" + std::to_string(i + 1));
  EXPECT_EQ(window->file_ops().history.size(), 20u);
  for (int i = 0; i < 20; ++i)
    undo();
  EXPECT_TRUE(exists("f1"));
  undo();
  EXPECT_EQ(last_toast(), "No file operation to undo.");
}

TEST(DeleteQuestion, CountsFoldersFilesAndAffectedDocuments) {
  using next::TrashEntry;
  const std::vector<TrashEntry> entries = {{"src", true}, {"lib", true}, {"a.txt", false}};
  const std::vector<fileops::AffectedDocument> docs = {
      {"src/x.rs", true}, {"src/y.rs", false}, {"other.rs", true}};
  const forms::Dialog dialog = fileops::delete_question(entries, docs);
  EXPECT_EQ(dialog.title, "Delete 3 items?");
  EXPECT_EQ(dialog.message,
            "1 files and 2 folders with everything in them are moved to the trash: src/, lib/, "
            "a.txt. 2 open documents are affected; 1 with unsaved changes, which stay in its "
            "editor tab marked as deleted. Nothing is deleted for good; without a trash nothing "
            "is deleted.");
  ASSERT_EQ(dialog.buttons.size(), 2u);
  EXPECT_EQ(dialog.buttons[0].label, "Move to Trash");
  EXPECT_EQ(dialog.buttons[1].label, "Cancel");
}

TEST(DeleteQuestion, TenFilesListEightAndCountTheRest) {
  std::vector<next::TrashEntry> entries;
  for (int i = 0; i < 10; ++i)
    entries.push_back({"f" + std::to_string(i), false});
  const forms::Dialog dialog = fileops::delete_question(entries, {});
  EXPECT_EQ(dialog.message,
            "10 files are moved to the trash: f0, f1, f2, f3, f4, f5, f6, f7 and 2 more. Nothing "
            "is deleted for good; without a trash nothing is deleted.");
}

TEST(DeleteQuestion, OneFolder) {
  const std::vector<next::TrashEntry> entries = {{"src/lib", true}};
  const forms::Dialog dialog = fileops::delete_question(entries, {});
  EXPECT_EQ(dialog.title, "Delete lib?");
  EXPECT_EQ(dialog.message,
            "The folder \"src/lib\" and everything in it is moved to the trash. Nothing is "
            "deleted for good; without a trash nothing is deleted.");
}

}  // namespace
}  // namespace vem::workbench::session::testing
