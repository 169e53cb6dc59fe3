#pragma once

// What the code editor asks of its document. The widget never changes the
// open document while it draws: it records these values in input order, and
// after the pass the controller hands them to apply_editor_actions, which
// carries them out on the document the widget drew.

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "editor/document/document.h"
#include "editor/selection/selection.h"
#include "workbench/documents/open_document.h"

namespace vem::ui::editor {

// The document operations that take no argument.
enum class EditOp : std::uint8_t {
  SelectAll,
  Collapse,
  Undo,
  Redo,
  Indent,
  Outdent,
  DeleteBackward,
  DeleteForward,
  DeleteWordBackward,
  DeleteWordForward,
  InsertNewline,
  InsertLineAbove,
  InsertLineBelow,
  AddNextOccurrence,
  FoldAtCursor,
  UnfoldAtCursor,
  Seal,             // the next edit starts a new undo step
  Cut,              // the view already put the cut text on the clipboard
  SnippetNext,      // the next tab stop, else indent
  SnippetPrevious,  // the previous tab stop, else outdent
  SnippetEndOrCollapse,
  AcceptCompletion,
  CloseCompletion,
  CloseSignature,
  DropHover,          // the document's hover answer, so a stale one never shows
  TakeScrollRequest,  // the widget consumed the document's scroll_to
  TakeReveal,         // and its reveal flag
};

struct DoOp {
  EditOp op;
};
struct MoveCursor {
  vem::editor::document::Motion motion;
  std::size_t count = 1;
  bool extend = false;
};
struct SetCursor {
  std::size_t pos = 0;
  bool extend = false;
};
struct AddCursor {
  std::size_t pos = 0;
};
struct SetSelection {
  vem::editor::selection::Selection selection;
};
struct SelectWordAt {
  std::size_t pos = 0;
};
struct SelectLineAt {
  std::size_t pos = 0;
};
struct SelectColumn {
  std::size_t anchor_line = 0;
  std::size_t anchor_column = 0;
  std::size_t line = 0;
  std::size_t column = 0;
};
// Typing with auto-pairs; Insert puts the text in unchanged (an input method's
// commit); Paste splits clipboard lines over the cursors.
struct TypeText {
  std::string text;
};
struct InsertText {
  std::string text;
};
struct PasteText {
  std::string text;
};
// Deletes around the single cursor (an input method's request).
struct DeleteAround {
  std::size_t before = 0;
  std::size_t after = 0;
};
// Moves (or copies) the chars [start, end) to a position; discarded when the
// document's edit count is no longer `version`.
struct DropText {
  std::uint64_t version = 0;
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t position = 0;
  bool copy = false;
};
struct LineBlocks {
  enum class Kind : std::uint8_t { Move, Copy, AddCursors };
  Kind kind = Kind::Move;
  bool up = false;
};
struct ToggleComment {
  std::string open;   // the line-comment token, or the block's opening
  std::string close;  // empty for a line comment
};
struct ToggleFold {
  std::size_t line = 0;
};
struct ToggleBookmark {
  std::size_t line = 0;
};
struct SettleFolds {
  workbench::documents::SettleMode mode = workbench::documents::SettleMode::Up;
};
struct SelectCompletion {
  std::int64_t step = 0;
};
struct Suggest {
  bool explicit_request = false;
};
struct AcceptCompletionItem {
  std::size_t index = 0;
};
// A language request, queued unless an equal one already waits.
struct QueueAsk {
  workbench::documents::Ask ask;
  bool unique = true;  // false: queued even when an equal one waits
};
// The view's first visible line, published every frame.
struct PublishTop {
  std::size_t line = 0;
};

using EditorAction =
    std::variant<DoOp, MoveCursor, SetCursor, AddCursor, SetSelection, SelectWordAt, SelectLineAt,
                 SelectColumn, TypeText, InsertText, PasteText, DeleteAround, DropText, LineBlocks,
                 ToggleComment, ToggleFold, ToggleBookmark, SettleFolds, SelectCompletion, Suggest,
                 PublishTop, AcceptCompletionItem, QueueAsk>;

// Carries the actions out in order; after_edit runs after each action that
// changed the text. True when the text changed.
bool apply_editor_actions(workbench::documents::OpenDocument& document,
                          const std::vector<EditorAction>& actions);

}  // namespace vem::ui::editor
