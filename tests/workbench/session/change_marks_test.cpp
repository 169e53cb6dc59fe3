// The window's side of a document's git change marks, with marks made from a
// committed text as the git state feature leaves them on the document: the
// texts of a change, reverting one, stepping between changes, and the
// comparison with the committed version.

#include <string>

#include <gtest/gtest.h>

#include "editor/changes/changes.h"
#include "workbench/session/document_io_fixture.h"
#include "workbench/support/fake_platform.h"

namespace vem::workbench::session {
namespace {

using testing::DocumentIoTest;

struct ChangeMarksTest : DocumentIoTest {
  // The committed text; the file on disk is the working copy.
  const std::string committed = "one\ntwo\nthree\nfour\nfive\nsix\n";
  const std::string working = "one\nTWO\nthree\nfour\nfive\nsix\nseven\neight\n";

  void SetUp() override {
    DocumentIoTest::SetUp();
    write("a.txt", working);
    ASSERT_NE(open("a.txt"), nullptr);
    mark("a.txt");
  }

  void mark(const std::string& name) {
    documents::OpenDocument* document = doc(name);
    document->git_marks.base = editor::text::Rope(committed);
    document->git_marks.changes = editor::changes::line_changes(
        committed, document->doc.text.to_string(), std::chrono::milliseconds(100));
    document->git_marks.version = document->doc.edit_count;
  }
  std::size_t caret_line() {
    const documents::OpenDocument* document = doc("a.txt");
    return document->doc.line_col(document->doc.selection.primary().head).first;
  }
};

TEST_F(ChangeMarksTest, TheTextsOfAChange) {
  ASSERT_EQ(doc("a.txt")->git_marks.changes.size(), 2u);
  EXPECT_EQ(window->change_texts("a.txt", 0), (ChangeTexts{"two\n", "TWO\n"}));
  EXPECT_EQ(window->change_texts("a.txt", 1), (ChangeTexts{"", "seven\neight\n"}));
  EXPECT_EQ(window->change_texts("a.txt", 2), std::nullopt);
  EXPECT_EQ(window->change_texts("b.txt", 0), std::nullopt);
}

TEST_F(ChangeMarksTest, RevertingAChangeIsOneUndoableEdit) {
  EXPECT_TRUE(window->revert_change("a.txt", 0, "TWO\n"));
  EXPECT_EQ(doc("a.txt")->doc.text.to_string(), "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\n");
  ASSERT_TRUE(doc("a.txt")->doc.undo());
  EXPECT_EQ(doc("a.txt")->doc.text.to_string(), working);
}

TEST_F(ChangeMarksTest, TheCommandsStepBetweenChangesAndRevertTheOneUnderTheCaret) {
  test::FakePlatform platform;
  // The caret starts on the first line, which is not changed.
  EXPECT_EQ(window->command_state(CommandId::GitRevertChange),
            std::optional<std::string>("The cursor is not on a changed line."));
  ASSERT_TRUE(window->execute(CommandId::GitNextChange, platform, now));
  EXPECT_EQ(caret_line(), 1u);
  ASSERT_TRUE(window->execute(CommandId::GitRevertChange, platform, now));
  EXPECT_EQ(doc("a.txt")->doc.text.to_string(), "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\n");
  // The marks no longer belong to the text until they are computed again.
  EXPECT_TRUE(window->command_state(CommandId::GitRevertChange).has_value());
  mark("a.txt");
  ASSERT_TRUE(window->execute(CommandId::GitPrevChange, platform, now));
  EXPECT_EQ(caret_line(), 6u);

  // Without marks, stepping is refused with its reason.
  doc("a.txt")->git_marks.changes.clear();
  EXPECT_EQ(window->command_state(CommandId::GitNextChange),
            std::optional<std::string>("The file has no changes since the last commit."));
}

TEST_F(ChangeMarksTest, AStaleChangeIsNotReverted) {
  // Lines that no longer read what the preview showed.
  EXPECT_FALSE(window->revert_change("a.txt", 0, "two\n"));
  // Marks older than the text.
  type("a.txt", "x");
  EXPECT_FALSE(window->revert_change("a.txt", 0, "TWO\n"));
  EXPECT_EQ(doc("a.txt")->doc.text.to_string(), "x" + working);
  EXPECT_FALSE(window->revert_change("a.txt", 5, "TWO\n"));
}

TEST_F(ChangeMarksTest, GoingToChangesWrapsAround) {
  EXPECT_EQ(caret_line(), 0u);
  window->go_to_change(true);
  EXPECT_EQ(caret_line(), 1u);
  EXPECT_TRUE(doc("a.txt")->reveal);
  window->go_to_change(true);
  EXPECT_EQ(caret_line(), 6u);
  window->go_to_change(true);
  EXPECT_EQ(caret_line(), 1u);
  window->go_to_change(false);
  EXPECT_EQ(caret_line(), 6u);
  // The place left is in the navigation history.
  EXPECT_FALSE(window->navigation().history().back_entries().empty());
}

TEST_F(ChangeMarksTest, TheFullComparisonWithTheCommittedVersion) {
  window->compare_with_revision("a.txt", now);
  pump();
  const documents::OpenDocument* a = doc("a.txt");
  ASSERT_NE(a->compare, nullptr);
  EXPECT_EQ(a->compare->kind, compare::CompareKind::Head);
  EXPECT_EQ(a->compare->title(), "HEAD \u2194 Working");
  EXPECT_EQ(a->compare->change_count, 2u);
}

TEST_F(ChangeMarksTest, NoComparisonWithoutACommittedText) {
  doc("a.txt")->git_marks.base.reset();
  window->compare_with_revision("a.txt", now);
  pump();
  EXPECT_EQ(doc("a.txt")->compare, nullptr);
  EXPECT_EQ(toasts(), std::vector<std::string>{"This project is not in a Git repository."});
}

}  // namespace
}  // namespace vem::workbench::session
