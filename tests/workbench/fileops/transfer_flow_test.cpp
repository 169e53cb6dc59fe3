// Copies, moves and duplicates of a window on real files: labels, summaries,
// collisions with each answer, cancellation and the one-operation rule.

#include <gtest/gtest.h>

#include "workbench/fileops/fileops_window.h"

namespace vem::workbench::session::testing {
namespace {

using fileops::CollisionAnswer;

struct TransferFlowTest : FileOpsWindow {};

TEST_F(TransferFlowTest, CopyIntoAFolderSaysWhatWasCopiedAndRecordsTheUndo) {
  write("a.txt", "alpha");
  mkdir("src");
  window->transfer(
      {{"a.txt"}, "src", explorer::TransferKind::Copy, explorer::TransferOrigin::Paste}, now);
  ASSERT_TRUE(window->file_ops().running);
  EXPECT_EQ(window->file_ops().running->title, "Copying \"a.txt\" to \"src/\"");
  settle();
  EXPECT_EQ(read("src/a.txt"), "alpha");
  EXPECT_EQ(read("a.txt"), "alpha");
  EXPECT_EQ(last_toast(), "Copied \"a.txt\" to \"src/\".");
  EXPECT_EQ(last_level(), 0);
  EXPECT_FALSE(window->file_ops().running);
  EXPECT_EQ(window->file_ops().history.size(), 1u);
}

TEST_F(TransferFlowTest, MoveOfSeveralEntriesToTheRootNamesTheProjectFolder) {
  mkdir("docs");
  write("docs/a.md", "a");
  write("docs/b.md", "b");
  window->transfer({{"docs/a.md", "docs/b.md"},
                    "",
                    explorer::TransferKind::Move,
                    explorer::TransferOrigin::Drop},
                   now);
  EXPECT_EQ(window->file_ops().running->title, "Moving 2 items to the project folder");
  settle();
  EXPECT_TRUE(exists("a.md"));
  EXPECT_TRUE(exists("b.md"));
  EXPECT_FALSE(exists("docs/a.md"));
  EXPECT_EQ(last_toast(), "Moved 2 items to the project folder.");
}

TEST_F(TransferFlowTest, DuplicateGivesCopyNamesNextToTheSources) {
  write("notes.txt", "n");
  write("b.rs", "b");
  copy({"notes.txt", "b.rs"}, "", explorer::TransferOrigin::Duplicate);
  EXPECT_EQ(read("notes copy.txt"), "n");
  EXPECT_EQ(read("b copy.rs"), "b");
  EXPECT_EQ(last_toast(), "Duplicated 2 items to the project folder.");
  copy({"notes.txt"}, "", explorer::TransferOrigin::Duplicate);
  EXPECT_EQ(read("notes copy 2.txt"), "n");
}

TEST_F(TransferFlowTest, MovingIntoItsOwnFolderHasNothingToDo) {
  mkdir("src");
  write("src/a.txt", "a");
  move({"src/a.txt"}, "src");
  EXPECT_EQ(last_toast(), "Nothing to do: the entries are already there.");
  EXPECT_FALSE(window->file_ops().running);
}

TEST_F(TransferFlowTest, RefusedSourcesAreNamedWhenNothingIsLeft) {
  mkdir("src/lib");
  move({"src"}, "src/lib");
  EXPECT_EQ(last_toast(),
            "Nothing was changed. src: a folder cannot be put into a folder inside it");
  EXPECT_TRUE(exists("src/lib"));
}

TEST_F(TransferFlowTest, ATargetThatIsNotAFolderFailsThePlanning) {
  write("a.txt", "a");
  write("b.txt", "b");
  copy({"a.txt"}, "b.txt");
  EXPECT_EQ(last_toast(), "Nothing was changed: b.txt is not a folder");
  EXPECT_EQ(last_level(), 2);
}

TEST_F(TransferFlowTest, ASecondTransferWhileOneRunsIsRefused) {
  write("a.txt", "a");
  mkdir("src");
  window->transfer(
      {{"a.txt"}, "src", explorer::TransferKind::Copy, explorer::TransferOrigin::Paste}, now);
  const std::uint64_t first = window->file_ops().running->id;
  window->transfer(
      {{"a.txt"}, "", explorer::TransferKind::Copy, explorer::TransferOrigin::Duplicate}, now);
  EXPECT_EQ(last_toast(), "Another file operation is running; wait for it to finish.");
  EXPECT_EQ(window->file_ops().running->id, first);
  settle();
  EXPECT_TRUE(exists("src/a.txt"));
  EXPECT_FALSE(exists("a copy.txt"));
}

TEST_F(TransferFlowTest, SourcesInsideOtherSourcesAreDroppedAndNothingLeftDoesNothing) {
  window->transfer({{"", ""}, "src", explorer::TransferKind::Copy, explorer::TransferOrigin::Paste},
                   now);
  EXPECT_FALSE(window->file_ops().running);
  EXPECT_TRUE(toasts().empty());
}

TEST_F(TransferFlowTest, CancelWhilePlanningChangesNothing) {
  write("a.txt", "a");
  mkdir("src");
  window->transfer(
      {{"a.txt"}, "src", explorer::TransferKind::Move, explorer::TransferOrigin::Paste}, now);
  ASSERT_TRUE(window->file_op_cancellable());
  window->cancel_file_op();
  EXPECT_FALSE(window->file_op_cancellable());
  settle();
  EXPECT_EQ(last_toast(), "Cancelled: nothing was changed.");
  EXPECT_TRUE(exists("a.txt"));
  EXPECT_FALSE(exists("src/a.txt"));
}

TEST_F(TransferFlowTest, CancelBeforeTheStepsRunReportsThemNotStarted) {
  write("a.txt", "a");
  write("b.txt", "b");
  mkdir("dst");
  write("dst/a.txt", "old");
  window->transfer(
      {{"a.txt", "b.txt"}, "dst", explorer::TransferKind::Copy, explorer::TransferOrigin::Paste},
      now);
  settle();
  ASSERT_TRUE(prompt());
  // The token is cancelled before the worker reaches the first step.
  window->file_ops().running->cancel.cancel();
  answer(CollisionAnswer::KeepBoth);
  EXPECT_EQ(last_toast(),
            "Nothing was changed. Cancelled: 2 not started (finished items stay where they are).");
  EXPECT_EQ(last_level(), 1);
  EXPECT_FALSE(exists("dst/b.txt"));
  EXPECT_EQ(read("dst/a.txt"), "old");
}

TEST_F(TransferFlowTest, CollisionQuestionTextAndPlace) {
  mkdir("notes");
  write("notes/a.txt", "new");
  mkdir("src");
  write("src/a.txt", "old");
  move({"notes/a.txt"}, "src");
  ASSERT_TRUE(prompt());
  EXPECT_EQ(prompt()->message(),
            "Moving \"notes/a.txt\": \"src/\" already has a file \"a.txt\". Replace moves the "
            "existing file to the trash first.");
  EXPECT_EQ(prompt()->title(), "A file named \"a.txt\" is in the way");
  EXPECT_EQ(prompt()->position, 1u);
  EXPECT_EQ(prompt()->total, 1u);
  EXPECT_EQ(prompt()->others, 0u);
  EXPECT_TRUE(window->file_ops().busy());
}

TEST_F(TransferFlowTest, ReplaceTrashesTheEntryInTheWayFirst) {
  mkdir("notes");
  write("notes/a.txt", "new");
  mkdir("src");
  write("src/a.txt", "old");
  move({"notes/a.txt"}, "src");
  answer(CollisionAnswer::Replace);
  EXPECT_EQ(read("src/a.txt"), "new");
  EXPECT_FALSE(exists("notes/a.txt"));
  EXPECT_TRUE(std::filesystem::exists(trash_can / "1-a.txt"));
  EXPECT_EQ(last_toast(),
            "Moved \"a.txt\" to \"src/\". Replaced, now in the system trash: src/a.txt.");
}

TEST_F(TransferFlowTest, KeepBothTakesAFreeCopyName) {
  write("a.txt", "new");
  mkdir("src");
  write("src/a.txt", "old");
  copy({"a.txt"}, "src");
  answer(CollisionAnswer::KeepBoth);
  EXPECT_EQ(read("src/a.txt"), "old");
  EXPECT_EQ(read("src/a copy.txt"), "new");
}

TEST_F(TransferFlowTest, SkipOfEveryCollisionChangesNothing) {
  write("a.txt", "1");
  write("b.txt", "2");
  mkdir("dst");
  write("dst/a.txt", "x");
  write("dst/b.txt", "y");
  copy({"a.txt", "b.txt"}, "dst");
  ASSERT_TRUE(prompt());
  EXPECT_EQ(prompt()->others, 1u);
  answer(CollisionAnswer::Skip, true);
  EXPECT_FALSE(prompt());
  EXPECT_EQ(last_toast(), "Nothing was changed. Skipped: a.txt, b.txt.");
  EXPECT_EQ(read("dst/a.txt"), "x");
}

TEST_F(TransferFlowTest, AnAnswerForTheOthersCoversOnlyTheSameKind) {
  // Two file-on-file collisions, then two folder-on-folder ones.
  write("a.txt", "1");
  write("b.txt", "2");
  mkdir("c");
  mkdir("d");
  mkdir("dst/c");
  mkdir("dst/d");
  write("dst/a.txt", "x");
  write("dst/b.txt", "y");
  copy({"a.txt", "b.txt", "c", "d"}, "dst");
  ASSERT_TRUE(prompt());
  EXPECT_EQ(prompt()->position, 1u);
  EXPECT_EQ(prompt()->total, 4u);
  EXPECT_EQ(prompt()->others, 1u);
  answer(CollisionAnswer::Skip, true);
  ASSERT_TRUE(prompt());
  EXPECT_EQ(prompt()->position, 3u);
  EXPECT_EQ(prompt()->others, 1u);
  EXPECT_EQ(prompt()->message(),
            "Copying \"c\": \"dst/\" already has a folder \"c\". Folders are never merged: "
            "Replace moves the existing folder to the trash first.");
  answer(CollisionAnswer::KeepBoth, false);
  ASSERT_TRUE(prompt());
  EXPECT_EQ(prompt()->position, 4u);
  answer(CollisionAnswer::Skip, false);
  EXPECT_TRUE(std::filesystem::is_directory(project / "dst/c copy"));
  EXPECT_EQ(last_toast(), "Copied 1 of 4 items. Skipped: a.txt, b.txt, d.");
}

TEST_F(TransferFlowTest, CancelAtTheQuestionLeavesTheDiskAlone) {
  write("a.txt", "1");
  mkdir("dst");
  write("dst/a.txt", "x");
  move({"a.txt"}, "dst");
  answer(CollisionAnswer::Cancel);
  EXPECT_EQ(last_toast(), "Cancelled; nothing was changed.");
  EXPECT_FALSE(window->file_ops().busy());
  EXPECT_EQ(read("a.txt"), "1");
  EXPECT_EQ(read("dst/a.txt"), "x");
}

TEST_F(TransferFlowTest, ReplaceIsIgnoredWhileAnUnsavedDocumentIsInTheWay) {
  write("a.txt", "new");
  mkdir("src");
  write("src/a.txt", "old");
  ASSERT_NE(open("src/a.txt"), nullptr);
  type("src/a.txt", "edit ");
  copy({"a.txt"}, "src");
  ASSERT_TRUE(prompt());
  ASSERT_TRUE(prompt()->note);
  EXPECT_EQ(*prompt()->note,
            "It has unsaved changes in the editor (a.txt): save or close them to replace it.");
  answer(CollisionAnswer::Replace);
  ASSERT_TRUE(prompt());
  answer(CollisionAnswer::Skip);
  EXPECT_EQ(read("src/a.txt"), "old");
}

TEST_F(TransferFlowTest, ReplaceOfAnEntryHoldingASourceIsRefusedAndTheOthersRun) {
  // lib/src moved into the root meets src, which holds the other source.
  mkdir("src");
  write("src/x.txt", "x");
  mkdir("lib/src");
  move({"src/x.txt", "lib/src"}, "");
  ASSERT_TRUE(prompt());
  EXPECT_EQ(*prompt()->note, "It contains an entry of this operation.");
  window->file_ops().prompt->note.reset();  // as if the check had passed when asked
  answer(CollisionAnswer::Replace);
  EXPECT_TRUE(exists("x.txt"));
  EXPECT_TRUE(exists("lib/src"));
  EXPECT_EQ(last_toast(),
            "Moved 1 of 2 items. Failed (left unchanged): lib/src: \"src\" cannot be replaced: it "
            "is part of this operation.");
  EXPECT_EQ(last_level(), 2);
}

TEST_F(TransferFlowTest, AnEventForAnotherOperationIsDropped) {
  write("a.txt", "a");
  mkdir("src");
  window->transfer(
      {{"a.txt"}, "src", explorer::TransferKind::Copy, explorer::TransferOrigin::Paste}, now);
  const std::uint64_t id = window->file_ops().running->id;
  window->handle_file_op(id + 7, fileops::event::Planned{std::string("boom")}, now);
  EXPECT_TRUE(window->file_ops().running);
  settle();
  EXPECT_TRUE(exists("src/a.txt"));
}

}  // namespace
}  // namespace vem::workbench::session::testing
