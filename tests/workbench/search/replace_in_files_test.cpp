// Replace in Files in a window over a real project: the preview, its checks,
// writing files and changing open documents, the report, and Undo.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "workbench/search/search_window_fixture.h"

namespace vem::workbench::search {
namespace {

using testing::SearchWindowTest;

struct ReplaceTest : SearchWindowTest {
  void SetUp() override {
    SearchWindowTest::SetUp();
    without_ripgrep();
  }
  // Searches, previews every result with `replacement` and lets planning end.
  void preview_all(const std::string& query, const std::string& replacement) {
    search_for(query);
    panel().replacement = replacement;
    search().preview_replace(std::nullopt, now);
    pump();
  }
  std::string text_of(const std::string& name) { return doc(name)->doc.text.to_string(); }
};

TEST_F(ReplaceTest, RefusesBeforeAnySearchOrWhileSearching) {
  search().preview_replace(std::nullopt, now);
  EXPECT_TRUE(toasted("Search first, then replace."));
  panel().query = "x";
  search().run_search(now, false);
  search().preview_replace(std::nullopt, now);
  EXPECT_TRUE(toasted("The search is still running; replace when it has finished."));
  finish_search();
  search().preview_replace(std::nullopt, now);
  EXPECT_TRUE(toasted("There is nothing to replace."));
  EXPECT_FALSE(search().preview());
}

TEST_F(ReplaceTest, ReplacesOnDiskAndInTheEditorThenUndoes) {
  write("b.txt", "old one\nold two\n");
  write("A.txt", "\xEF\xBB\xBFold\n");
  const auto script = write("run.sh", "#!/bin/sh\necho old\n");
  ::chmod(script.c_str(), 0755);
  write("open.txt", "old text\n");
  ASSERT_NE(open("open.txt"), nullptr);
  type("open.txt", "unsaved ");  // "unsaved old text\n"
  preview_all("old", "new");
  ASSERT_TRUE(search().preview());
  const ReplacePreview& preview = *search().preview();
  ASSERT_TRUE(std::holds_alternative<PreviewReady>(preview.state));
  std::vector<std::string> paths;
  for (const PreviewFile& file : preview.files)
    paths.push_back(file.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"A.txt", "b.txt", "open.txt", "run.sh"}));

  search().apply_replace(now);
  pump();
  EXPECT_FALSE(search().preview());
  EXPECT_EQ(read("b.txt"), "new one\nnew two\n");
  EXPECT_EQ(read("A.txt"), "\xEF\xBB\xBFnew\n");
  EXPECT_EQ(read("open.txt"), "old text\n");  // the document changes, not the file
  EXPECT_EQ(text_of("open.txt"), "unsaved new text\n");
  struct stat status {};
  ASSERT_EQ(::stat(script.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0755U);
  EXPECT_TRUE(
      toasted("Replaced 5 occurrences in 4 files (open files are changed in the editor "
              "and not saved)."));
  EXPECT_FALSE(window->command_state(CommandId::SearchUndoReplace));

  search().undo_replace(now);
  pump();
  EXPECT_EQ(read("b.txt"), "old one\nold two\n");
  EXPECT_EQ(read("A.txt"), "\xEF\xBB\xBFold\n");
  EXPECT_EQ(read("run.sh"), "#!/bin/sh\necho old\n");
  EXPECT_EQ(text_of("open.txt"), "unsaved old text\n");
  EXPECT_TRUE(toasted("Undid Replace in Files in 4 files."));
  EXPECT_TRUE(window->command_state(CommandId::SearchUndoReplace));
}

TEST_F(ReplaceTest, FileChangedAfterThePreviewStopsEveryWrite) {
  write("a.txt", "old\n");
  write("b.txt", "old\n");
  write("c.txt", "old\n");
  preview_all("old", "new");
  write("b.txt", "old but changed\n");
  search().apply_replace(now);
  pump();
  ASSERT_TRUE(search().preview());
  const auto* refused = std::get_if<PreviewRefused>(&search().preview()->state);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(
      refused->files,
      (std::vector<std::pair<std::string, std::string>>{{"b.txt", "changed since the preview"}}));
  EXPECT_EQ(read("a.txt"), "old\n");
  EXPECT_EQ(read("c.txt"), "old\n");
}

TEST_F(ReplaceTest, DocumentEditedAfterThePreviewIsRefusedBeforeAnything) {
  write("a.txt", "old\n");
  write("open.txt", "old\n");
  ASSERT_NE(open("open.txt"), nullptr);
  preview_all("old", "new");
  type("open.txt", "x");
  search().apply_replace(now);
  pump();
  const auto* refused = std::get_if<PreviewRefused>(&search().preview()->state);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(
      refused->files,
      (std::vector<std::pair<std::string, std::string>>{{"open.txt", "edited since the preview"}}));
  EXPECT_EQ(read("a.txt"), "old\n");
}

TEST_F(ReplaceTest, ReadOnlyDocumentIsWrittenOnDiskNotRefused) {
  write("ro.txt", "old\n");
  ASSERT_NE(open("ro.txt"), nullptr);
  doc("ro.txt")->read_only = true;
  preview_all("old", "new");
  ASSERT_EQ(search().preview()->files.size(), 1U);
  EXPECT_TRUE(search().preview()->files[0].plan.has_value());
  search().apply_replace(now);
  pump();
  EXPECT_FALSE(search().preview());
  EXPECT_EQ(read("ro.txt"), "new\n");
  EXPECT_TRUE(toasted("Replaced 1 occurrence in 1 file."));
}

TEST_F(ReplaceTest, FileOpenedAfterThePreviewIsRefused) {
  write("a.txt", "old\n");
  preview_all("old", "new");
  ASSERT_NE(open("a.txt"), nullptr);
  search().apply_replace(now);
  const auto* refused = std::get_if<PreviewRefused>(&search().preview()->state);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->files.at(0).second, "opened in the editor since the preview");
}

TEST_F(ReplaceTest, WrittenFilesReachTheReportEvenWhenThePreviewWasReplaced) {
  write("a.txt", "old\n");
  write("b.txt", "old\n");
  preview_all("old", "new");
  search().apply_replace(now);  // the write ran; its answer waits in the inbox
  EXPECT_FALSE(search().close_preview());
  EXPECT_TRUE(search().preview());
  // A new preview replaces the shown one before the answer is taken in.
  search().preview_replace(std::nullopt, now);
  pump();
  EXPECT_EQ(read("a.txt"), "new\n");
  EXPECT_TRUE(toasted("Replaced 2 occurrences in 2 files."));
  EXPECT_TRUE(search().preview());  // the newer preview stays
  search().undo_replace(now);
  pump();
  EXPECT_EQ(read("a.txt"), "old\n");
  EXPECT_EQ(read("b.txt"), "old\n");
}

TEST_F(ReplaceTest, UntickedEditsReplaceNothingInThePlural) {
  write("a.txt", "old\n");
  preview_all("old", "new");
  search().preview()->files[0].included = {false};
  search().apply_replace(now);
  pump();
  EXPECT_TRUE(toasted("Replaced 0 occurrences in 0 files."));
  EXPECT_TRUE(window->command_state(CommandId::SearchUndoReplace));
  EXPECT_EQ(read("a.txt"), "old\n");
}

TEST_F(ReplaceTest, ExcludedLinesAndFilesAreLeftOut) {
  write("a.txt", "old\nold\n");
  write("b.txt", "old\n");
  search_for("old");
  const std::size_t a = panel().results.groups[0].path == "a.txt" ? 0 : 1;
  panel().results.toggle_excluded(Row::line_of(a, 1));
  panel().results.toggle_excluded(Row::file(1 - a));
  panel().replacement = "new";
  search().preview_replace(std::nullopt, now);
  pump();
  ASSERT_TRUE(search().preview());
  EXPECT_EQ(search().preview()->excluded, (std::vector<std::string>{"b.txt"}));
  search().apply_replace(now);
  pump();
  EXPECT_EQ(read("a.txt"), "new\nold\n");
  EXPECT_EQ(read("b.txt"), "old\n");
}

TEST_F(ReplaceTest, UndoLeavesAnEditedDocument) {
  write("a.txt", "old\n");
  write("open.txt", "old\n");
  ASSERT_NE(open("open.txt"), nullptr);
  preview_all("old", "new");
  search().apply_replace(now);
  pump();
  type("open.txt", "y");
  search().undo_replace(now);
  pump();
  EXPECT_EQ(read("a.txt"), "old\n");
  EXPECT_EQ(text_of("open.txt"), "ynew\n");
  EXPECT_TRUE(
      toasted("Undid Replace in Files in 1 file. Left as they are: open.txt (edited since)."));
}

}  // namespace
}  // namespace vem::workbench::search
