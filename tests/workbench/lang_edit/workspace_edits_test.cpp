// Multi-file edits through the window, on a temporary project with real
// files: open documents change in place, closed files are read and open in
// tabs with the change unsaved, the disk is never written, every document
// takes its edits as one undo step, and every refusal names its reason in
// the words of the edit's purpose. The workers run each job at once, so an
// answer waits in the inbox until the test pumps it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/lsp/uri.h"
#include "workbench/forms/answer_dialog.h"
#include "workbench/lang_edit/line_edit.h"
#include "workbench/session/document_io_fixture.h"

namespace vem::workbench::lang_edit {
namespace {

using core::lsp::PositionEncoding;
using core::lsp::types::DocumentEdits;
using core::lsp::types::TextEdit;
using core::lsp::types::WorkspaceEdit;

struct WorkspaceEdits : session::testing::DocumentIoTest {
  std::string uri(const std::string& name) const {
    return core::lsp::uri::from_path(project / name);
  }
  WorkspaceEdit edit(std::vector<std::pair<std::string, std::vector<TextEdit>>> files) const {
    WorkspaceEdit out;
    for (auto& [name, edits] : files)
      out.changes.push_back(DocumentEdits{uri(name), std::move(edits)});
    return out;
  }
  static EditPurpose action(std::string title = "Fix") {
    return EditPurpose{purpose::Action{std::move(title), 0, std::nullopt}};
  }
  static EditPurpose rename(std::optional<std::string> note = std::nullopt) {
    return EditPurpose{purpose::Rename{"x", "y", std::move(note)}};
  }
  void begin(WorkspaceEdit edit, EditPurpose purpose) {
    window->begin_workspace_edit(std::move(edit), PositionEncoding::Utf16, std::move(purpose), now);
  }
  std::string text(const std::string& name) {
    documents::OpenDocument* document = doc(name);
    return document != nullptr ? document->doc.text.to_string() : std::string("(not open)");
  }
  std::string active_path() const {
    const documents::OpenDocument* active = window->documents().active_document();
    return active != nullptr ? active->path : std::string();
  }
  void answer(forms::Answer answer) { forms::answer_dialog(*window, answer, nullptr, now); }
};

TEST_F(WorkspaceEdits, OpenDocumentsChangeInPlaceAndClosedFilesOpenUnsavedOneUndoStepEach) {
  write("a.rs", "fn main() {\n    let x = 1;\n}\n");
  // A closed file with text outside the Basic Multilingual Plane before the
  // edited place: the server counts UTF-16 units.
  write("b.rs", "use \xC3\xA9\xF0\x9F\x98\x80::x;\n");
  ASSERT_NE(open("a.rs"), nullptr);
  type("a.rs", "// edited\n");
  const std::string typed = text("a.rs");

  begin(
      edit({{"a.rs", {test::line_edit(2, 8, 9, "y")}}, {"b.rs", {test::line_edit(0, 9, 10, "y")}}}),
      action("Rename x"));
  EXPECT_EQ(doc("b.rs"), nullptr);  // read on the worker, answered on the next tick
  pump();

  EXPECT_EQ(text("a.rs"), "// edited\nfn main() {\n    let y = 1;\n}\n");
  EXPECT_EQ(text("b.rs"), "use \xC3\xA9\xF0\x9F\x98\x80::y;\n");
  EXPECT_TRUE(doc("b.rs")->dirty());
  EXPECT_EQ(read("b.rs"), "use \xC3\xA9\xF0\x9F\x98\x80::x;\n");
  EXPECT_EQ(read("a.rs"), "fn main() {\n    let x = 1;\n}\n");
  // The tab that was active stays active.
  EXPECT_EQ(active_path(), "a.rs");
  EXPECT_EQ(toasts().back(), "1 of them was opened with the change unsaved.");
  EXPECT_EQ(last_level(), notify::kInfo);

  // One undo step per document takes exactly the edit back.
  ASSERT_TRUE(doc("b.rs")->doc.undo());
  EXPECT_EQ(text("b.rs"), "use \xC3\xA9\xF0\x9F\x98\x80::x;\n");
  EXPECT_FALSE(doc("b.rs")->dirty());
  ASSERT_TRUE(doc("a.rs")->doc.undo());
  EXPECT_EQ(text("a.rs"), typed);
}

TEST_F(WorkspaceEdits, RefusedEditsNameTheirReasonAndChangeNothing) {
  write("a.rs", "0123456789\n");
  ASSERT_NE(open("a.rs"), nullptr);
  write("b.rs", "b\n");
  WorkspaceEdit file_ops = edit({{"a.rs", {test::line_edit(0, 0, 0, "x")}}});
  file_ops.file_operations = true;
  WorkspaceEdit outside = edit({{"a.rs", {test::line_edit(0, 0, 0, "x")}}});
  outside.changes.push_back(DocumentEdits{"file:///etc/passwd", {test::line_edit(0, 0, 0, "x")}});
  const std::pair<WorkspaceEdit, std::string> cases[] = {
      {edit({{"a.rs", {test::line_edit(0, 2, 5, "a"), test::line_edit(0, 4, 6, "b")}}}),
       "Fix was not applied: its changes to a.rs overlap"},
      {edit({{"b.rs", {test::line_edit(0, 0, 0, "x")}}, {"a.rs", {test::line_edit(3, 0, 1, "x")}}}),
       "Fix was not applied: its changes to a.rs name places that are not in the text"},
      {std::move(outside),
       "Fix was not applied: it changes a file outside the project "
       "(file:///etc/passwd)"},
      {std::move(file_ops),
       "Fix was not applied: it creates, renames or deletes files, which is not supported"},
  };
  for (const auto& [refused, sentence] : cases) {
    begin(refused, action());
    pump();
    EXPECT_EQ(toasts().back(), sentence);
    EXPECT_EQ(last_level(), notify::kWarning);
  }
  EXPECT_EQ(text("a.rs"), "0123456789\n");
  EXPECT_FALSE(doc("a.rs")->dirty());
  EXPECT_EQ(doc("b.rs"), nullptr);
}

TEST_F(WorkspaceEdits, AClosedFileThatCannotBeReadEndsThePlanAndOpensNothing) {
  write("a.rs", "a\n");
  write("b.rs", "b\n");
  begin(edit({{"a.rs", {test::line_edit(0, 0, 0, "x")}},
              {"missing.rs", {test::line_edit(0, 0, 0, "x")}},
              {"b.rs", {test::line_edit(0, 0, 0, "x")}}}),
        action());
  pump();
  EXPECT_TRUE(toasts().back().starts_with("Fix was not applied: missing.rs could not be read ("))
      << toasts().back();
  EXPECT_TRUE(window->documents().docs().empty());
  EXPECT_EQ(read("a.rs"), "a\n");
}

TEST_F(WorkspaceEdits, ADocumentTypedIntoWhileItsPlanWaitsIsNotChanged) {
  write("a.rs", "a\n");
  write("b.rs", "b\n");
  ASSERT_NE(open("a.rs"), nullptr);
  begin(
      edit({{"a.rs", {test::line_edit(0, 0, 0, "x")}}, {"b.rs", {test::line_edit(0, 0, 0, "x")}}}),
      action());
  type("a.rs", "typed ");  // before the closed file's read is handled
  pump();
  EXPECT_EQ(toasts().back(), "Fix was not applied: a.rs changed meanwhile");
  EXPECT_EQ(text("a.rs"), "typed a\n");
  EXPECT_EQ(doc("b.rs"), nullptr);
}

TEST_F(WorkspaceEdits, ARenameOfOneFileAppliesAtOnceAndNoEditsIsNothingToRename) {
  write("a.rs", "let x = x;\n");
  ASSERT_NE(open("a.rs"), nullptr);
  begin(edit({{"a.rs", {test::line_edit(0, 4, 5, "y"), test::line_edit(0, 8, 9, "y")}}}), rename());
  EXPECT_FALSE(window->question().has_value());
  EXPECT_EQ(text("a.rs"), "let y = y;\n");
  EXPECT_EQ(toasts().back(), "Renamed in 1 file.");
  begin(edit({}), rename());
  EXPECT_EQ(toasts().back(), "Nothing to rename.");
}

TEST_F(WorkspaceEdits, ARenameOfTwoFilesIsShownFirstAndAppliedOnApply) {
  write("a.rs", "let x = x;\n");
  write("b.rs", "use x;\n");
  ASSERT_NE(open("a.rs"), nullptr);
  type("a.rs", "\n");
  begin(edit({{"a.rs", {test::line_edit(1, 4, 5, "y"), test::line_edit(1, 8, 9, "y")}},
              {"b.rs", {test::line_edit(0, 4, 5, "y")}}}),
        rename());
  pump();
  ASSERT_TRUE(window->question().has_value());
  EXPECT_EQ(window->question()->first.title, "Rename");
  EXPECT_EQ(window->question()->first.message,
            "Rename “x” to “y”: 3 changes in 2 files. Nothing is saved; each file can be undone on "
            "its own.\n\n"
            "a.rs: 2 changes (has unsaved changes)\n  2: let x = x;\n     → let y = y;\n\n"
            "b.rs: 1 change (not open: opened unsaved)\n  1: use x;\n     → use y;");
  EXPECT_EQ(text("a.rs"), "\nlet x = x;\n");
  EXPECT_EQ(doc("b.rs"), nullptr);
  answer(forms::Answer::Confirm);
  EXPECT_EQ(text("a.rs"), "\nlet y = y;\n");
  EXPECT_EQ(text("b.rs"), "use y;\n");
  EXPECT_EQ(toasts().back(), "Renamed in 2 files. 1 of them was opened with the change unsaved.");
  EXPECT_FALSE(window->edit_plans().pending.has_value());
}

TEST_F(WorkspaceEdits, ThePreviewedRenameIsCheckedAgainWhenApplied) {
  write("a.rs", "x\n");
  write("b.rs", "x\n");
  ASSERT_NE(open("a.rs"), nullptr);
  const WorkspaceEdit both =
      edit({{"a.rs", {test::line_edit(0, 0, 1, "y")}}, {"b.rs", {test::line_edit(0, 0, 1, "y")}}});

  // Cancelled: told as information, nothing changed.
  begin(both, rename());
  pump();
  answer(forms::Answer::Cancel);
  EXPECT_EQ(toasts().back(), "Nothing was renamed: cancelled");
  EXPECT_EQ(last_level(), notify::kInfo);
  EXPECT_FALSE(window->edit_plans().pending.has_value());

  // Typed into while the preview was open.
  begin(both, rename());
  pump();
  type("a.rs", "z");
  answer(forms::Answer::Confirm);
  EXPECT_EQ(toasts().back(), "Nothing was renamed: a.rs changed meanwhile");
  EXPECT_EQ(last_level(), notify::kWarning);
  EXPECT_EQ(text("a.rs"), "zx\n");

  // The closed file was opened while the preview was open.
  begin(both, rename());
  pump();
  ASSERT_NE(open("b.rs"), nullptr);
  answer(forms::Answer::Confirm);
  EXPECT_EQ(toasts().back(), "Nothing was renamed: b.rs was opened meanwhile");
  EXPECT_EQ(text("b.rs"), "x\n");

  // A busy server's rename is shown even for one file; with another
  // question open it is not stacked on it.
  begin(edit({{"a.rs", {test::line_edit(0, 0, 1, "y")}}}), rename("fake was busy (indexing)"));
  ASSERT_TRUE(window->question().has_value());
  EXPECT_NE(window->question()->first.message.find(
                "\n\nPlaces may be missing: fake was busy (indexing) when it answered"),
            std::string::npos);
  begin(edit({{"a.rs", {test::line_edit(0, 0, 1, "w")}}}), rename("fake was busy (indexing)"));
  EXPECT_EQ(toasts().back(), "Nothing was renamed: another dialog is open");
  answer(forms::Answer::Confirm);
  EXPECT_EQ(text("a.rs"), "yx\n");
}

}  // namespace
}  // namespace vem::workbench::lang_edit
