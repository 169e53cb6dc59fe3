#include "ui/editor/code_editor_actions.h"

#include <gtest/gtest.h>

#include "ui/editor/code_editor_types.h"

namespace vem::ui::editor {
namespace {

using vem::editor::changes::ChangeKind;
using vem::editor::changes::LineChange;
using workbench::documents::Loaded;
using workbench::documents::OpenDocument;

OpenDocument document_of(const std::string& text) {
  return OpenDocument("a.txt", Loaded::build("a.txt", text, false, {}, 4, true));
}

TEST(CodeEditorActions, DropMovesOrCopiesTheTextAndSelectsIt) {
  const struct {
    std::size_t position;
    bool copy;
    std::string text;
    std::string selected;
  } cases[] = {
      {13, false, "one  threetwo", "two"},    // after the source: moves left by its length
      {0, false, "twoone  three", "two"},     // before it
      {13, true, "one two threetwo", "two"},  // a copy keeps the source
  };
  for (const auto& c : cases) {
    OpenDocument doc = document_of("one two three");
    EXPECT_TRUE(
        apply_editor_actions(doc, {DropText{doc.doc.edit_count, 4, 7, c.position, c.copy}}));
    EXPECT_EQ(doc.doc.text.to_string(), c.text);
    EXPECT_EQ(doc.doc.selected_text(), c.selected);
  }
}

TEST(CodeEditorActions, AStaleOrInsideDropChangesNothing) {
  OpenDocument doc = document_of("one two three");
  const std::uint64_t version = doc.doc.edit_count;
  EXPECT_FALSE(apply_editor_actions(doc, {DropText{version + 1, 4, 7, 13, false}}));
  EXPECT_FALSE(apply_editor_actions(doc, {DropText{version, 4, 7, 5, false}}));
  EXPECT_FALSE(apply_editor_actions(doc, {DropText{version, 4, 7, 7, false}}));
  EXPECT_FALSE(apply_editor_actions(doc, {DropText{version, 4, 700, 800, false}}));
  EXPECT_EQ(doc.doc.text.to_string(), "one two three");
}

TEST(CodeEditorActions, ActionsApplyInOrderAndEditsRunAfterEdit) {
  OpenDocument doc = document_of("ab\ncd\n");
  ASSERT_TRUE(apply_editor_actions(
      doc, {SetCursor{1, false}, AddCursor{4}, TypeText{"x"}, DoOp{EditOp::Seal}, TypeText{"y"},
            ToggleBookmark{1}, PublishTop{1}}));
  EXPECT_EQ(doc.doc.text.to_string(), "axyb\ncxyd\n");
  EXPECT_TRUE(doc.bookmarks.has(1));
  EXPECT_EQ(doc.top_line, 1u);
  // The seal split the typing into two undo steps.
  apply_editor_actions(doc, {DoOp{EditOp::Undo}});
  EXPECT_EQ(doc.doc.text.to_string(), "axb\ncxd\n");
  // A deletion around a single cursor only.
  apply_editor_actions(doc, {SetCursor{2, false}, DeleteAround{1, 1}});
  EXPECT_EQ(doc.doc.text.to_string(), "a\ncxd\n");
  apply_editor_actions(doc, {SetCursor{0, false}, AddCursor{3}, DeleteAround{1, 1}});
  EXPECT_EQ(doc.doc.text.to_string(), "a\ncxd\n");
}

TEST(CodeEditorGutterMarks, ChangeFindsTheHunkThatCoversALine) {
  // An addition of lines 2 to 3, a deletion before line 5 (between lines 4
  // and 5), and a modification of line 5.
  const std::vector<LineChange> changes = {
      LineChange{{2, 4}, {2, 2}, ChangeKind::Added},
      LineChange{{5, 5}, {4, 6}, ChangeKind::Deleted},
      LineChange{{5, 6}, {6, 7}, ChangeKind::Modified},
      LineChange{{40, 90}, {40, 41}, ChangeKind::Modified},
  };
  const struct {
    std::size_t line;
    std::optional<std::size_t> found;
  } cases[] = {
      {1, std::nullopt}, {2, 0}, {3, 0}, {4, std::nullopt}, {5, 1}, {6, std::nullopt}, {60, 3},
      {90, std::nullopt}};
  for (const auto& c : cases) {
    const LineChange* change = GutterMarks::change(changes, c.line);
    if (!c.found) {
      EXPECT_EQ(change, nullptr) << c.line;
    } else {
      EXPECT_EQ(change, &changes[*c.found]) << c.line;
    }
  }
}

}  // namespace
}  // namespace vem::ui::editor
