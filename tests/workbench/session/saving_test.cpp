// Saving, save-then-continue and autosave on real files, with the guard that
// never overwrites a file another program changed, and the faults mended in
// the save flow: a continuation never runs over unsaved text, an answer finds
// its document after a rename, a second save is queued, a read-only document
// ends the continuation, and a signal exit keeps what the user typed.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "core/support/log_capture.h"
#include "workbench/session/document_io_fixture.h"

namespace vem::workbench::session {
namespace {

using testing::DocumentIoTest;

using SavingTest = DocumentIoTest;

TEST_F(SavingTest, SaveWritesTheTextAndMakesTheDocumentClean) {
  write("a.txt", "one\n");
  ASSERT_NE(open("a.txt"), nullptr);
  type("a.txt", "zero\n");
  ASSERT_TRUE(doc("a.txt")->dirty());
  EXPECT_EQ(window->save("a.txt", false), WriteStart::Queued);
  EXPECT_TRUE(doc("a.txt")->saving);
  pump();
  EXPECT_EQ(read("a.txt"), "zero\none\n");
  const documents::OpenDocument* a = doc("a.txt");
  EXPECT_FALSE(a->saving);
  EXPECT_FALSE(a->dirty());
  EXPECT_EQ(a->version.hash, core::workspace::content_hash("zero\none\n"));
  EXPECT_TRUE(toasts().empty());
}

TEST_F(SavingTest, AFileAnotherProgramChangedIsNotOverwrittenUnlessTheUserSaysSo) {
  write("a.txt", "one\n");
  ASSERT_NE(open("a.txt"), nullptr);
  type("a.txt", "mine ");
  write("a.txt", "theirs\n");
  window->save("a.txt", false);
  pump();
  EXPECT_EQ(read("a.txt"), "theirs\n");
  EXPECT_EQ(doc("a.txt")->disk_state, documents::DiskState::Changed);
  EXPECT_TRUE(doc("a.txt")->dirty());
  EXPECT_EQ(toasts(), std::vector<std::string>{"a.txt was changed on disk by another program. "
                                               "Your version was not saved."});
  EXPECT_EQ(last_level(), notify::kWarning);
  // A changed document is no longer autosaved.
  window->autosave_all();
  pump();
  EXPECT_EQ(read("a.txt"), "theirs\n");
  // "Overwrite Disk with Mine".
  window->save("a.txt", true);
  pump();
  EXPECT_EQ(read("a.txt"), "mine one\n");
  EXPECT_EQ(doc("a.txt")->disk_state, documents::DiskState::InSync);
}

TEST_F(SavingTest, ADeletedFileIsWrittenAgainByAnOrdinarySave) {
  write("a.txt", "one\n");
  ASSERT_NE(open("a.txt"), nullptr);
  std::filesystem::remove(project / "a.txt");
  window->save("a.txt", false);
  pump();
  EXPECT_EQ(read("a.txt"), "one\n");
}

TEST_F(SavingTest, SaveAllWritesEveryDirtyDocumentWithItsLineEndings) {
  write("a.txt", "a\r\nb\r\n");
  write("b.txt", "b\n");
  write("c.txt", "c\n");
  ASSERT_NE(open("a.txt"), nullptr);
  ASSERT_NE(open("b.txt"), nullptr);
  ASSERT_NE(open("c.txt"), nullptr);
  type("a.txt", "x\n");
  type("c.txt", "y");
  window->save_all();
  EXPECT_FALSE(doc("b.txt")->saving);
  pump();
  EXPECT_EQ(read("a.txt"), "x\r\na\r\nb\r\n");
  EXPECT_EQ(read("c.txt"), "yc\n");
}

TEST_F(SavingTest, SaveThenRunsItsContinuationOnlyAfterEveryWriteSucceeded) {
  write("a.txt", "a\n");
  write("b.txt", "b\n");
  ASSERT_NE(open("a.txt"), nullptr);
  ASSERT_NE(open("b.txt"), nullptr);
  // Nothing dirty: at once.
  window->save_then(next::QuitWindow{}, now);
  EXPECT_TRUE(window->close_confirmed());
  window->clear_close_confirmed();

  type("a.txt", "1");
  type("b.txt", "2");
  window->save_then(next::QuitWindow{}, now);
  ASSERT_TRUE(window->pending().has_value());
  EXPECT_FALSE(window->close_confirmed());
  pump();
  EXPECT_TRUE(window->close_confirmed());
  EXPECT_FALSE(window->pending().has_value());
  window->clear_close_confirmed();

  // A failed write drops the continuation.
  type("a.txt", "3");
  write("a.txt", "changed elsewhere\n");
  window->save_then(next::QuitWindow{}, now);
  pump();
  EXPECT_FALSE(window->close_confirmed());
  EXPECT_FALSE(window->pending().has_value());
}

// Fault: the continuation ran as soon as the older write answered, although
// the document had been edited meanwhile; closing then lost the edit.
TEST_F(SavingTest, AContinuationWaitsForTextTypedWhileItsWriteRan) {
  write("a.txt", "a\n");
  ASSERT_NE(open("a.txt"), nullptr);
  type("a.txt", "1");
  window->save_then(next::QuitWindow{}, now);
  type("a.txt", "2");  // while the write is in flight
  pump();
  EXPECT_TRUE(window->close_confirmed());
  EXPECT_FALSE(doc("a.txt")->dirty());
  EXPECT_EQ(read("a.txt"), "21a\n");
}

// Fault: the answer was matched by path, so a document renamed while its
// write ran stayed "saving" for ever and was never written again.
TEST_F(SavingTest, AWriteAnswerFindsItsDocumentAfterARename) {
  write("a.txt", "a\n");
  ASSERT_NE(open("a.txt"), nullptr);
  type("a.txt", "1");
  window->save("a.txt", false);
  std::filesystem::rename(project / "a.txt", project / "b.txt");
  doc("a.txt")->set_path("b.txt");
  pump();
  documents::OpenDocument* b = doc("b.txt");
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->saving);
  EXPECT_FALSE(b->dirty());
  type("b.txt", "2");
  EXPECT_EQ(window->save("b.txt", false), WriteStart::Queued);
  pump();
  EXPECT_EQ(read("b.txt"), "21a\n");
}

// Fault: a save asked for while a write was in flight was dropped, so the
// newest text stayed unsaved although the user saved it.
TEST_F(SavingTest, ASaveAskedForWhileAWriteRunsIsCarriedOutAfterIt) {
  write("a.txt", "a\n");
  ASSERT_NE(open("a.txt"), nullptr);
  type("a.txt", "1");
  EXPECT_EQ(window->save("a.txt", false), WriteStart::Queued);
  type("a.txt", "2");
  EXPECT_EQ(window->save("a.txt", false), WriteStart::Deferred);
  pump();
  EXPECT_EQ(read("a.txt"), "21a\n");
  EXPECT_FALSE(doc("a.txt")->dirty());
  EXPECT_FALSE(doc("a.txt")->saving);
}

// Fault: a read-only document is never written, so a continuation that waited
// for it stayed parked for ever without a word.
TEST_F(SavingTest, ADirtyReadOnlyDocumentEndsTheContinuationWithAMessage) {
  write("a.txt", "a\n");
  ASSERT_NE(open("a.txt"), nullptr);
  type("a.txt", "1");
  doc("a.txt")->read_only = true;
  window->save_then(next::QuitWindow{}, now);
  pump();
  EXPECT_FALSE(window->pending().has_value());
  EXPECT_FALSE(window->close_confirmed());
  EXPECT_EQ(toasts(), std::vector<std::string>{"Could not save a.txt: the document is read-only"});
  EXPECT_EQ(last_level(), notify::kError);
}

TEST_F(SavingTest, AutosaveWritesADocumentItsDelayAfterTheLastEdit) {
  write("a.txt", "a\n");
  ASSERT_NE(open("a.txt"), nullptr);
  type("a.txt", "1");
  std::optional<Delay> wait = window->process(now);
  ASSERT_TRUE(wait.has_value());
  EXPECT_LE(*wait, std::chrono::seconds(5));
  // Another edit later restarts the delay.
  now += std::chrono::seconds(3);
  type("a.txt", "2");
  pump();
  now += std::chrono::seconds(3);
  pump();
  EXPECT_EQ(read("a.txt"), "a\n");
  now += std::chrono::seconds(2);
  pump();  // due: the write is queued
  pump();  // its answer
  EXPECT_EQ(read("a.txt"), "21a\n");
  EXPECT_FALSE(doc("a.txt")->dirty());
}

TEST_F(SavingTest, LosingTheFocusAutosavesAtOnce) {
  write("a.txt", "a\n");
  ASSERT_NE(open("a.txt"), nullptr);
  type("a.txt", "1");
  pump();
  window->set_focused(false);
  pump();
  pump();
  EXPECT_EQ(read("a.txt"), "1a\n");
}

TEST_F(SavingTest, AFailedSaveIsNotAutosavedAgainUntilTheNextEdit) {
  write("a.txt", "a\n");
  ASSERT_NE(open("a.txt"), nullptr);
  std::filesystem::remove(project / "a.txt");
  std::filesystem::create_directory(project / "a.txt");  // no file can replace a folder
  type("a.txt", "1");
  window->save("a.txt", false);
  pump();
  ASSERT_EQ(toasts().size(), 1u);
  EXPECT_TRUE(toasts()[0].starts_with("Could not save a.txt: "));
  EXPECT_EQ(last_level(), notify::kError);
  const std::uint64_t told = window->notifications().next_id();
  now += std::chrono::seconds(60);
  pump();
  pump();
  EXPECT_FALSE(doc("a.txt")->saving);
  EXPECT_EQ(window->notifications().next_id(), told);
  // The next edit lets autosave try again.
  type("a.txt", "2");
  pump();
  now += std::chrono::seconds(60);
  pump();
  pump();
  EXPECT_EQ(window->notifications().next_id(), told + 1);
}

TEST_F(SavingTest, WithAutosaveOffAFocusLossWritesNothing) {
  ASSERT_TRUE(window->update_settings([](core::config::Settings& s) { s.autosave = false; }, now));
  write("a.txt", "a\n");
  ASSERT_NE(open("a.txt"), nullptr);
  type("a.txt", "1");
  window->set_focused(false);
  now += std::chrono::seconds(60);
  pump();
  pump();
  EXPECT_EQ(read("a.txt"), "a\n");
}

// Fault: a quit on a termination signal dropped every unsaved document.
TEST_F(SavingTest, ASignalExitSavesDirtyDocumentsWhenAutosaveIsOn) {
  test::LogCapture log;
  write("a.txt", "a\n");
  ASSERT_NE(open("a.txt"), nullptr);
  type("a.txt", "1");
  window->rescue_unsaved(now);
  EXPECT_EQ(read("a.txt"), "1a\n");
  EXPECT_TRUE(log.contains({"unsaved document saved at exit", "a.txt"}));
}

TEST_F(SavingTest, ASignalExitKeepsARecoveryCopyWhenAutosaveIsOffOrTheFileChanged) {
  test::LogCapture log;
  write("a.txt", "a\n");
  write("b.txt", "b\n");
  ASSERT_NE(open("a.txt"), nullptr);
  ASSERT_NE(open("b.txt"), nullptr);
  type("a.txt", "1");
  type("b.txt", "2");
  write("b.txt", "theirs\n");  // autosave would refuse this one
  window->rescue_unsaved(now);
  EXPECT_EQ(read("a.txt"), "1a\n");
  EXPECT_EQ(read("b.txt"), "theirs\n");
  ASSERT_TRUE(window->update_settings([](core::config::Settings& s) { s.autosave = false; }, now));
  type("a.txt", "3");
  window->rescue_unsaved(now);
  EXPECT_EQ(read("a.txt"), "1a\n");
  std::vector<std::string> copies;
  for (const auto& entry : std::filesystem::directory_iterator(config)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("recovery-")) continue;
    std::ifstream in(entry.path());
    copies.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::filesystem::status(entry.path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  std::sort(copies.begin(), copies.end());
  // b.txt after the refused save, then both with autosave off.
  EXPECT_EQ(copies, (std::vector<std::string>{"2b\n", "2b\n", "31a\n"}));
  EXPECT_TRUE(log.contains({"unsaved text kept in a recovery copy", "a.txt"}));
}

}  // namespace
}  // namespace vem::workbench::session
