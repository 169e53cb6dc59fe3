// Open documents checked against their files after another program changed
// them: silent reloads, the warnings for unsaved and deleted documents, and
// reading a file again in another encoding.

#include <string>

#include <gtest/gtest.h>

#include "workbench/session/document_io_fixture.h"

namespace vem::workbench::session {
namespace {

using documents::DiskState;
using testing::DocumentIoTest;

using DiskChecksTest = DocumentIoTest;

TEST_F(DiskChecksTest, RegainingTheFocusReloadsACleanDocumentWithoutANotification) {
  write("a.txt", "one\ntwo\n");
  write("b.txt", "b\n");
  ASSERT_NE(open("a.txt"), nullptr);
  ASSERT_NE(open("b.txt"), nullptr);
  write("a.txt", "one\nTWO\nthree\n");
  window->check_all_documents();
  pump();
  const documents::OpenDocument* a = doc("a.txt");
  EXPECT_EQ(a->doc.text.to_string(), "one\nTWO\nthree\n");
  EXPECT_FALSE(a->dirty());
  EXPECT_EQ(a->disk_state, DiskState::InSync);
  EXPECT_EQ(a->version.hash, core::workspace::content_hash("one\nTWO\nthree\n"));
  EXPECT_EQ(doc("b.txt")->doc.text.to_string(), "b\n");
  EXPECT_TRUE(toasts().empty());
  // The reload is one undoable step.
  documents::OpenDocument* reloaded = doc("a.txt");
  ASSERT_TRUE(reloaded->doc.undo());
  EXPECT_EQ(reloaded->doc.text.to_string(), "one\ntwo\n");
}

TEST_F(DiskChecksTest, ADirtyDocumentWhoseFileChangedIsWarnedAboutOnce) {
  write("a.txt", "one\n");
  ASSERT_NE(open("a.txt"), nullptr);
  type("a.txt", "mine ");
  write("a.txt", "theirs\n");
  for (int check = 0; check < 2; ++check) {
    window->check_disk("a.txt");
    pump();
  }
  EXPECT_EQ(toasts(),
            std::vector<std::string>{"a.txt changed on disk while you have unsaved changes."});
  EXPECT_EQ(doc("a.txt")->disk_state, DiskState::Changed);
  EXPECT_EQ(doc("a.txt")->doc.text.to_string(), "mine one\n");
}

TEST_F(DiskChecksTest, ADeletedFileIsToldOnceAndItsReturnIsSilent) {
  write("a.txt", "one\n");
  ASSERT_NE(open("a.txt"), nullptr);
  std::filesystem::remove(project / "a.txt");
  for (int check = 0; check < 2; ++check) {
    window->check_disk("a.txt");
    pump();
  }
  EXPECT_EQ(toasts(),
            std::vector<std::string>{"a.txt was deleted on disk. The editor keeps your copy."});
  EXPECT_EQ(last_level(), notify::kWarning);
  EXPECT_EQ(doc("a.txt")->disk_state, DiskState::Deleted);
  EXPECT_EQ(doc("a.txt")->doc.text.to_string(), "one\n");
  write("a.txt", "one\n");
  window->check_disk("a.txt");
  pump();
  EXPECT_EQ(doc("a.txt")->disk_state, DiskState::InSync);
  EXPECT_EQ(toasts().size(), 1u);
}

TEST_F(DiskChecksTest, AFileTurnedBinaryLeavesTheTextAndIsToldAtEveryCheck) {
  write("a.txt", "one\n");
  ASSERT_NE(open("a.txt"), nullptr);
  write("a.txt", std::string("\0\1\2", 3));
  for (int check = 0; check < 2; ++check) {
    window->check_disk("a.txt");
    pump();
  }
  const std::string told = "a.txt changed on disk and can no longer be loaded as text.";
  EXPECT_EQ(toasts(), (std::vector<std::string>{told, told}));
  EXPECT_EQ(doc("a.txt")->doc.text.to_string(), "one\n");
  EXPECT_EQ(doc("a.txt")->disk_state, DiskState::Changed);
}

TEST_F(DiskChecksTest, ADocumentBeingSavedIsNotJudgedByACheck) {
  write("a.txt", "one\n");
  ASSERT_NE(open("a.txt"), nullptr);
  type("a.txt", "x");
  window->save("a.txt", false);
  ASSERT_TRUE(doc("a.txt")->saving);
  // A check that saw some other content meanwhile.
  window->apply_disk_check("a.txt", DiskCheck{core::workspace::FileVersion{{}, "other-1", 1}, {}},
                           now);
  EXPECT_EQ(doc("a.txt")->disk_state, DiskState::InSync);
  pump();
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(doc("a.txt")->doc.text.to_string(), "xone\n");
  EXPECT_EQ(doc("a.txt")->disk_state, DiskState::InSync);
}

TEST_F(DiskChecksTest, ReloadingInAnotherEncodingReplacesTheTextUnlessItWasEditedMeanwhile) {
  write("a.txt", "caf\xE9\n");
  ASSERT_NE(open("a.txt"), nullptr);
  window->reload_from_disk_as("a.txt", core::encoding::TextEncoding::Iso8859_1);
  pump();
  const documents::OpenDocument* a = doc("a.txt");
  EXPECT_EQ(a->encoding, core::encoding::TextEncoding::Iso8859_1);
  EXPECT_FALSE(a->fallback);
  EXPECT_EQ(a->doc.text.to_string(), "caf\xC3\xA9\n");

  window->reload_from_disk_as("a.txt", core::encoding::TextEncoding::Windows1252);
  type("a.txt", "typed ");
  pump();
  EXPECT_EQ(toasts(),
            std::vector<std::string>{"a.txt was edited while it was read again: not reloaded."});
  EXPECT_EQ(doc("a.txt")->encoding, core::encoding::TextEncoding::Iso8859_1);

  write("a.txt", std::string("\xFF\xFE", 2) + "x");  // odd length: not UTF-16
  window->reload_from_disk_as("a.txt", core::encoding::TextEncoding::Utf16Le);
  pump();
  ASSERT_EQ(toasts().size(), 2u);
  EXPECT_TRUE(toasts()[1].starts_with("Cannot reload a.txt: "));
  EXPECT_EQ(last_level(), notify::kError);
}

}  // namespace
}  // namespace vem::workbench::session
