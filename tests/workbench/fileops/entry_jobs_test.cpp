// The New File, New Folder, Rename and Move forms' work on real files, and
// open documents that follow renames and moves.

#include <gtest/gtest.h>

#include "workbench/fileops/fileops_window.h"

namespace vem::workbench::session::testing {
namespace {

struct EntryJobsTest : FileOpsWindow {};

TEST_F(EntryJobsTest, NewFileWithFoldersOnTheWayOpensIt) {
  new_entry("", "src/util/a.rs\n", false);
  EXPECT_TRUE(std::filesystem::is_regular_file(project / "src/util/a.rs"));
  EXPECT_FALSE(window->form().is_open());
  EXPECT_FALSE(window->file_ops().busy());
  pump();
  EXPECT_NE(doc("src/util/a.rs"), nullptr);
  EXPECT_TRUE(toasts().empty());
  ASSERT_EQ(window->file_ops().history.size(), 1u);
}

TEST_F(EntryJobsTest, NewFolderOpensNothing) {
  new_entry("", "docs/img", true);
  EXPECT_TRUE(std::filesystem::is_directory(project / "docs/img"));
  EXPECT_FALSE(window->form().is_open());
  EXPECT_TRUE(window->documents().docs().empty());
}

TEST_F(EntryJobsTest, BadNamesAreRefusedInTheForm) {
  struct Case {
    std::string typed;
    std::string error;
  };
  const Case cases[] = {
      {"", "A name is required."},
      {"/abs", "The name must be relative to the folder, not start with a separator."},
      {"a//b", "The path has an empty folder name."},
      {"..", "\"..\" cannot be used as a name."},
      {"   ", "A name cannot be only spaces."},
      {std::string(256, 'x'), "The name is too long (256 bytes, at most 255)."},
      {"bell\x07", "A name cannot contain control characters."},
  };
  for (const Case& c : cases) {
    new_entry("", c.typed, false);
    const forms::NewEntry* form = window->form().get<forms::NewEntry>();
    ASSERT_NE(form, nullptr) << c.typed;
    EXPECT_EQ(form->error, c.error) << c.typed;
    EXPECT_FALSE(window->file_ops().busy());
  }
}

TEST_F(EntryJobsTest, AnExistingNameKeepsTheFormOpenWithTheError) {
  write("a.txt", "a");
  new_entry("", "a.txt", false);
  const forms::NewEntry* form = window->form().get<forms::NewEntry>();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->busy);
  EXPECT_EQ(form->error, "A file named \"a.txt\" already exists in the project folder.");
}

TEST_F(EntryJobsTest, RenameToTheSameNameClosesTheForm) {
  write("a.txt", "a");
  rename("a.txt", "a.txt");
  EXPECT_FALSE(window->form().is_open());
  EXPECT_FALSE(window->file_ops().running);
}

TEST_F(EntryJobsTest, RenameRefusalsShowInTheForm) {
  write("a.txt", "a");
  write("b.txt", "b");
  rename("a.txt", "b.txt");
  const forms::RenameEntry* form = window->form().get<forms::RenameEntry>();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->busy);
  EXPECT_EQ(form->error, "There is already a file named \"b.txt\" there.");
  rename("a.txt", "x/y");
  ASSERT_NE(window->form().get<forms::RenameEntry>(), nullptr);
  EXPECT_EQ(window->form().get<forms::RenameEntry>()->error,
            "A name cannot contain a path separator (/ or \\).");
  EXPECT_EQ(read("a.txt"), "a");
}

TEST_F(EntryJobsTest, AnEditedDocumentFollowsARenameOfItsFolder) {
  mkdir("src");
  write("src/a.txt", "alpha\n");
  write("src/b.txt", "beta\n");
  ASSERT_NE(open("src/a.txt"), nullptr);
  ASSERT_NE(open("src/b.txt"), nullptr);
  type("src/a.txt", "edited ");
  rename("src", "lib");
  EXPECT_TRUE(exists("lib/a.txt"));
  documents::OpenDocument* moved = doc("lib/a.txt");
  ASSERT_NE(moved, nullptr);
  EXPECT_TRUE(moved->dirty());
  EXPECT_EQ(moved->doc.text.to_string(), "edited alpha\n");
  EXPECT_EQ(moved->name, "a.txt");
  EXPECT_NE(doc("lib/b.txt"), nullptr);
  EXPECT_EQ(doc("src/a.txt"), nullptr);
  const std::vector<std::string> tabs = tab_paths();
  EXPECT_NE(std::find(tabs.begin(), tabs.end(), "lib/a.txt"), tabs.end());
  EXPECT_EQ(std::find(tabs.begin(), tabs.end(), "src/a.txt"), tabs.end());
  // Saving writes to the new place.
  window->save("lib/a.txt", false);
  pump();
  EXPECT_EQ(read("lib/a.txt"), "edited alpha\n");
}

TEST_F(EntryJobsTest, AnEditedDocumentFollowsAMoveAndItsUndo) {
  write("a.txt", "alpha\n");
  mkdir("dst");
  ASSERT_NE(open("a.txt"), nullptr);
  type("a.txt", "more ");
  move({"a.txt"}, "dst");
  ASSERT_NE(doc("dst/a.txt"), nullptr);
  EXPECT_TRUE(doc("dst/a.txt")->dirty());
  EXPECT_EQ(read("dst/a.txt"), "alpha\n");
  undo();
  EXPECT_TRUE(exists("a.txt"));
  ASSERT_NE(doc("a.txt"), nullptr);
  EXPECT_EQ(doc("a.txt")->doc.text.to_string(), "more alpha\n");
  EXPECT_EQ(last_toast(), "Undone: moved back \"a.txt\" to the project folder.");
  EXPECT_TRUE(window->file_ops().history.empty());
}

TEST_F(EntryJobsTest, RenameIntoAPlaceWithAnUnsavedDocumentIsRefused) {
  write("a.txt", "a");
  write("b.txt", "b");
  ASSERT_NE(open("b.txt"), nullptr);
  type("b.txt", "x");
  std::filesystem::remove(project / "b.txt");
  rename("a.txt", "b.txt");
  ASSERT_NE(window->form().get<forms::RenameEntry>(), nullptr);
  EXPECT_EQ(window->form().get<forms::RenameEntry>()->error,
            "b.txt is open in the editor with unsaved changes or as deleted: save or close it "
            "first.");
  EXPECT_TRUE(exists("a.txt"));
}

TEST_F(EntryJobsTest, MoveFormChecksItsDestinationAndMoves) {
  write("a.txt", "a");
  mkdir("docs");
  forms::Move form;
  form.paths = {"a.txt"};
  form.destination = "a.txt";
  window->form().open(form);
  submit();
  ASSERT_NE(window->form().get<forms::Move>(), nullptr);
  EXPECT_EQ(window->form().get<forms::Move>()->error,
            "\"a.txt\" is not a folder of the project. Type a path relative to the project "
            "folder.");
  form.destination = "  /docs/ ";
  window->form().open(form);
  submit();
  EXPECT_FALSE(window->form().is_open());
  EXPECT_TRUE(exists("docs/a.txt"));
  EXPECT_EQ(last_toast(), "Moved \"a.txt\" to \"docs/\".");
}

TEST_F(EntryJobsTest, ARecentFilesListFollowsAndLosesItsRepeats) {
  mkdir("a");
  mkdir("b");
  write("a/x.txt", "1");
  write("b/x.txt", "2");
  ASSERT_NE(open("b/x.txt"), nullptr);
  ASSERT_NE(open("a/x.txt"), nullptr);
  window->retarget_documents({{"a", "b"}});
  const std::vector<std::string>& recent = window->recent_files();
  EXPECT_EQ(std::count(recent.begin(), recent.end(), "b/x.txt"), 1);
}

}  // namespace
}  // namespace vem::workbench::session::testing
