#include "ui/editor/code_editor_actions.h"

#include <algorithm>

namespace vem::ui::editor {
namespace {

namespace docs = workbench::documents;
using vem::editor::document::Document;
using vem::editor::document::Repl;
using vem::editor::selection::Range;
using vem::editor::selection::Selection;

void apply_op(docs::OpenDocument& open, EditOp op) {
  Document& doc = open.doc;
  switch (op) {
    case EditOp::SelectAll:
      doc.select_all();
      break;
    case EditOp::Collapse:
      doc.collapse_selection();
      break;
    case EditOp::Undo:
      doc.undo();
      break;
    case EditOp::Redo:
      doc.redo();
      break;
    case EditOp::Indent:
      doc.indent_selection();
      break;
    case EditOp::Outdent:
      doc.outdent();
      break;
    case EditOp::DeleteBackward:
      doc.delete_backward();
      break;
    case EditOp::DeleteForward:
      doc.delete_forward();
      break;
    case EditOp::DeleteWordBackward:
      doc.delete_word_backward();
      break;
    case EditOp::DeleteWordForward:
      doc.delete_word_forward();
      break;
    case EditOp::InsertNewline:
      doc.insert_newline();
      break;
    case EditOp::InsertLineAbove:
      doc.insert_line_above();
      break;
    case EditOp::InsertLineBelow:
      doc.insert_line_below();
      break;
    case EditOp::AddNextOccurrence:
      doc.add_next_occurrence();
      break;
    case EditOp::FoldAtCursor:
      open.fold_at_cursor();
      break;
    case EditOp::UnfoldAtCursor:
      open.unfold_at_cursor();
      break;
    case EditOp::Seal:
      doc.history.sealed = true;
      break;
    case EditOp::Cut:
      doc.history.sealed = true;
      doc.cut();
      break;
    case EditOp::SnippetNext:
      if (!open.snippet_next()) doc.indent_selection();
      break;
    case EditOp::SnippetPrevious:
      if (open.snippet) {
        if (open.snippet->current > 0) {
          --open.snippet->current;
          open.select_snippet_stop();
        }
      } else {
        doc.outdent();
      }
      break;
    case EditOp::SnippetEndOrCollapse:
      if (!open.snippet_end()) doc.collapse_selection();
      break;
    case EditOp::AcceptCompletion:
      open.accept_completion(false, 0);
      break;
    case EditOp::CloseCompletion:
      open.completion.reset();
      open.lang.completion_request.reset();
      break;
    case EditOp::CloseSignature:
      open.lang.signature.reset();
      break;
    case EditOp::DropHover:
      open.lang.hover.reset();
      break;
    case EditOp::TakeScrollRequest:
      open.scroll_to.reset();
      break;
    case EditOp::TakeReveal:
      open.reveal = false;
      break;
  }
}

void apply_drop(docs::OpenDocument& open, const DropText& drop) {
  Document& doc = open.doc;
  const std::size_t len = doc.len_chars();
  if (drop.version != doc.edit_count || drop.start >= drop.end || drop.end > len ||
      drop.position > len || (drop.position >= drop.start && drop.position <= drop.end)) {
    return;
  }
  const std::string moved = doc.text.substr(drop.start, drop.end);
  const std::size_t count = drop.end - drop.start;
  std::vector<Repl> repls{Repl{moved, drop.position, drop.position}};
  std::size_t landed = drop.position;
  if (!drop.copy) {
    repls.push_back(Repl{std::string(), drop.start, drop.end});
    if (drop.position > drop.end) landed -= count;
  }
  std::sort(repls.begin(), repls.end(),
            [](const Repl& a, const Repl& b) { return a.start < b.start; });
  doc.replace_ranges(std::move(repls));
  doc.set_selection(Selection({Range::span(landed, landed + count)}, 0));
}

void apply_one(docs::OpenDocument& open, const EditorAction& action) {
  Document& doc = open.doc;
  std::visit(
      [&](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, DoOp>) {
          apply_op(open, a.op);
        } else if constexpr (std::is_same_v<A, MoveCursor>) {
          doc.move_cursor(a.motion, a.count, a.extend);
        } else if constexpr (std::is_same_v<A, SetCursor>) {
          doc.set_cursor(a.pos, a.extend);
        } else if constexpr (std::is_same_v<A, AddCursor>) {
          doc.add_cursor(a.pos);
        } else if constexpr (std::is_same_v<A, SetSelection>) {
          doc.set_selection(a.selection);
        } else if constexpr (std::is_same_v<A, SelectWordAt>) {
          doc.select_word_at(a.pos);
        } else if constexpr (std::is_same_v<A, SelectLineAt>) {
          doc.select_line_at(a.pos);
        } else if constexpr (std::is_same_v<A, SelectColumn>) {
          doc.select_column(a.anchor_line, a.anchor_column, a.line, a.column);
        } else if constexpr (std::is_same_v<A, TypeText>) {
          doc.type_text(a.text);
        } else if constexpr (std::is_same_v<A, InsertText>) {
          doc.insert(a.text);
        } else if constexpr (std::is_same_v<A, PasteText>) {
          doc.history.sealed = true;
          doc.paste(a.text);
          doc.history.sealed = true;
        } else if constexpr (std::is_same_v<A, DeleteAround>) {
          const auto& ranges = doc.selection.ranges();
          if (ranges.size() == 1 && ranges[0].empty()) {
            const std::size_t head = ranges[0].head;
            const std::size_t start = head - std::min(head, a.before);
            const std::size_t end = std::min(head + a.after, doc.len_chars());
            if (start < end) doc.replace_ranges({Repl{std::string(), start, end}});
          }
        } else if constexpr (std::is_same_v<A, DropText>) {
          apply_drop(open, a);
        } else if constexpr (std::is_same_v<A, LineBlocks>) {
          if (a.kind == LineBlocks::Kind::Move) doc.move_lines(a.up);
          if (a.kind == LineBlocks::Kind::Copy) doc.copy_lines(a.up);
          if (a.kind == LineBlocks::Kind::AddCursors) doc.add_cursors_vertical(a.up);
        } else if constexpr (std::is_same_v<A, ToggleComment>) {
          if (a.close.empty()) {
            doc.toggle_line_comment(a.open);
          } else {
            doc.toggle_block_comment(a.open, a.close);
          }
        } else if constexpr (std::is_same_v<A, ToggleFold>) {
          open.toggle_fold(a.line);
        } else if constexpr (std::is_same_v<A, ToggleBookmark>) {
          open.bookmarks.toggle(a.line);
          ++open.generation;
        } else if constexpr (std::is_same_v<A, SettleFolds>) {
          open.settle_folds(a.mode);
        } else if constexpr (std::is_same_v<A, SelectCompletion>) {
          open.completion_select(a.step);
        } else if constexpr (std::is_same_v<A, Suggest>) {
          open.suggest(a.explicit_request);
        } else if constexpr (std::is_same_v<A, PublishTop>) {
          open.top_line = a.line;
        } else if constexpr (std::is_same_v<A, AcceptCompletionItem>) {
          open.accept_completion(true, a.index);
        } else if constexpr (std::is_same_v<A, QueueAsk>) {
          auto& requests = open.lang.requests;
          if (!a.unique || std::find(requests.begin(), requests.end(), a.ask) == requests.end()) {
            requests.push_back(a.ask);
          }
          // A stepped signature tip repaints the editor.
          if (std::holds_alternative<docs::AskStepSignature>(a.ask)) ++open.generation;
        }
      },
      action);
}

}  // namespace

bool apply_editor_actions(docs::OpenDocument& document, const std::vector<EditorAction>& actions) {
  bool changed = false;
  for (const EditorAction& action : actions) {
    const std::uint64_t before = document.doc.edit_count;
    apply_one(document, action);
    if (document.doc.edit_count != before) {
      document.after_edit();
      changed = true;
    }
  }
  return changed;
}

}  // namespace vem::ui::editor
