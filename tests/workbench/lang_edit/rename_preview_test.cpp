// The rename preview's text: the summary, the busy server's warning, and per
// file the changed lines old above new, at most 200 of them.

#include "workbench/lang_edit/rename_preview.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace vem::workbench::lang_edit {
namespace {

using editor::document::Repl;

struct RenamePreview : ::testing::Test {
  EditPlan plan;
  std::vector<Ready> ready;
  std::vector<documents::OpenDocument> open;

  // A closed file of the plan with these edits.
  void closed(const std::string& path, std::string_view text, std::vector<Repl> edits) {
    plan.loaded.push_back(
        LoadedFile{path, documents::Loaded::build(path, text, false, {}, 4, true)});
    ready.push_back(Ready{Ready::Target::Closed, plan.loaded.size() - 1, std::move(edits)});
  }
  std::string preview(std::optional<std::string> note = std::nullopt) const {
    return rename_preview(purpose::Rename{"x", "y", std::move(note)}, ready, plan, open);
  }
};

TEST_F(RenamePreview, OneChangedLineIsListedOldAboveNewWithTheArrowUnderItsText) {
  std::string text;
  for (int line = 1; line <= 11; ++line)
    text += "\n";
  text += "    let x = 1;\n";
  const std::size_t at = 11 + 8;  // "x" on line 12
  closed("src/a.rs", text, {Repl{"y", at, at + 1}});
  EXPECT_EQ(preview(),
            "Rename “x” to “y”: 1 change in 1 file. Nothing is saved; each file can be undone on "
            "its own.\n\n"
            "src/a.rs: 1 change (not open: opened unsaved)\n"
            "  12: let x = 1;\n"
            "      → let y = 1;");
}

TEST_F(RenamePreview, EditsOfOneLineMakeOneGroupAndALineBreakNamesTheLinesReplaced) {
  // Line 1 "x + x": two edits, one group. Line 2 gets a line break.
  closed("a.rs", "x + x\nx\n", {Repl{"y", 0, 1}, Repl{"y", 4, 5}, Repl{"y\n", 6, 7}});
  EXPECT_EQ(preview("fake was busy (indexing)"),
            "Rename “x” to “y”: 3 changes in 1 file. Nothing is saved; each file can be undone on "
            "its own.\n\n"
            "Places may be missing: fake was busy (indexing) when it answered, and may not have "
            "read every file of the project yet. Check the list, or cancel and rename again when "
            "it is done.\n\n"
            "a.rs: 3 changes (not open: opened unsaved)\n"
            "  1: x + x\n"
            "     → y + y\n"
            "  2: x\n"
            "     → (lines 2 to 2 replaced)");
}

TEST_F(RenamePreview, AtMostTwoHundredLinesAreListedAndLaterFilesKeepTheirHeader) {
  auto lines = [](std::size_t count) {
    std::string text;
    std::vector<Repl> edits;
    for (std::size_t i = 0; i < count; ++i) {
      edits.push_back(Repl{"y", text.size(), text.size() + 1});
      text += "x\n";
    }
    return std::pair(text, edits);
  };
  auto [many, many_edits] = lines(150);
  auto [more, more_edits] = lines(100);
  closed("a.rs", many, many_edits);
  closed("b.rs", more, more_edits);
  closed("c.rs", "x\n", {Repl{"y", 0, 1}});
  const std::string shown = preview();
  EXPECT_NE(shown.find("  150: x\n"), std::string::npos);
  EXPECT_NE(shown.find("b.rs: 100 changes (not open: opened unsaved)\n  1: x\n"),
            std::string::npos);
  const std::string b_part = shown.substr(shown.find("b.rs: "));
  EXPECT_NE(b_part.find("  50: x\n"), std::string::npos);
  EXPECT_EQ(b_part.find("  51: x\n"), std::string::npos);
  EXPECT_TRUE(
      shown.ends_with("\n\nc.rs: 1 change (not open: opened unsaved)\n\n(only the first "
                      "200 changed lines are listed)"))
      << shown.substr(shown.size() - 200);
}

TEST_F(RenamePreview, ExactlyTwoHundredLinesAlsoEndWithTheNote) {
  std::string text;
  std::vector<Repl> edits;
  for (std::size_t i = 0; i < 200; ++i) {
    edits.push_back(Repl{"y", text.size(), text.size() + 1});
    text += "x\n";
  }
  closed("a.rs", text, edits);
  EXPECT_TRUE(
      preview().ends_with("  200: x\n       → y\n\n(only the first 200 changed lines are listed)"));
}

TEST_F(RenamePreview, AnOpenDocumentTellsWhetherItHasUnsavedChanges) {
  open.emplace_back("a.rs", documents::Loaded::build("a.rs", "x\n", false, {}, 4, true));
  open.emplace_back("b.rs", documents::Loaded::build("b.rs", "x\n", false, {}, 4, true));
  open[1].doc.replace_ranges({Repl{"z", 2, 2}});
  ready.push_back(Ready{Ready::Target::Open, 0, {Repl{"y", 0, 1}}});
  ready.push_back(Ready{Ready::Target::Open, 1, {Repl{"y", 0, 1}}});
  const std::string shown = preview();
  EXPECT_NE(shown.find("\n\na.rs: 1 change\n"), std::string::npos);
  EXPECT_NE(shown.find("\n\nb.rs: 1 change (has unsaved changes)\n"), std::string::npos);
}

}  // namespace
}  // namespace vem::workbench::lang_edit
