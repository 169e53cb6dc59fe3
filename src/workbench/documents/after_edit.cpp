#include <algorithm>
#include <chrono>

#include "editor/folding/server_regions.h"
#include "editor/syntax/rope_source.h"
#include "workbench/documents/open_document.h"

namespace vem::workbench::documents {

namespace {

using editor::history::CharEdit;
using editor::history::TextEdit;
using editor::snippet::SnippetSession;

void follow_snippet(std::optional<SnippetSession>& session, const std::vector<CharEdit>& edits) {
  if (!session) return;
  for (const CharEdit& edit : edits) {
    if (!session->follow(edit.at, edit.at + edit.removed_len, edit.inserted_len)) {
      session.reset();
      return;
    }
  }
}

template <typename Rule>
void follow_scope(std::optional<ByteScope>& scope, const std::vector<TextEdit>& edits, Rule rule) {
  if (!scope) return;
  for (const TextEdit& edit : edits)
    *scope = rule(*scope, edit);
  if (scope->start >= scope->end) scope.reset();
}

std::uint64_t follow_line(std::uint64_t line, const std::vector<TextEdit>& edits) {
  for (const TextEdit& edit : edits)
    line = map_line(line, edit);
  return line;
}

void follow_parked(ViewSlot& slot, const std::vector<TextEdit>& text_edits,
                   const std::vector<CharEdit>& char_edits) {
  slot.popups = Popups{};
  follow_snippet(slot.snippet, char_edits);
  std::vector<editor::selection::Range> ranges = slot.selection.ranges();
  for (editor::selection::Range& range : ranges) {
    for (const CharEdit& edit : char_edits) {
      range.anchor = map_char(range.anchor, edit);
      range.head = map_char(range.head, edit);
    }
    range.goal.reset();
  }
  slot.selection = editor::selection::Selection(std::move(ranges), slot.selection.primary_index());
  slot.folds.apply_edits(text_edits);
  follow_scope(slot.find_scope, text_edits, map_parked_scope);
  if (slot.scroll_to) slot.scroll_to = follow_line(*slot.scroll_to, text_edits);
  slot.top_line = follow_line(slot.top_line, text_edits);
}

void follow_marks(std::vector<ByteMark>& marks, const std::vector<TextEdit>& edits) {
  for (const TextEdit& edit : edits) {
    std::erase_if(marks, [&](const ByteMark& mark) {
      return mark.pos > edit.start_byte && mark.pos < edit.old_end_byte;
    });
    for (ByteMark& mark : marks)
      mark.pos = map_point(mark.pos, edit);
  }
}

}  // namespace

void OpenDocument::after_edit() {
  // 1. The edits since the last call.
  const std::vector<TextEdit> text_edits = std::exchange(doc.text_edits, {});
  const std::vector<CharEdit> char_edits = std::exchange(doc.char_edits, {});
  if (text_edits.empty() && char_edits.empty()) return;

  // 2-3. Parked views, then the bound view's snippet stops.
  for (auto& [view, slot] : slots)
    follow_parked(slot, text_edits, char_edits);
  follow_snippet(snippet, char_edits);

  // 4-6. Change marks, line marks, the outside change's highlight.
  git_marks.follow(text_edits, std::chrono::steady_clock::now());
  bookmarks.follow(text_edits);
  breakpoints.follow(text_edits);
  external_change.reset();

  // 7. Semantic tokens: a token the edit touches goes.
  if (lang.tokens) {
    for (const TextEdit& edit : text_edits) {
      std::vector<TokenSpan>& tokens = lang.tokens->tokens;
      for (TokenSpan& token : tokens) {
        token.start = map_span_start(token.start, edit);
        token.end = map_span_end(token.end, edit);
      }
      std::erase_if(tokens, [&](const TokenSpan& token) {
        return token.start >= token.end ||
               (token.start < edit.new_end_byte && token.end > edit.start_byte);
      });
    }
  }
  // 8. The server's folding regions.
  if (lang.folds) editor::folding::regions_follow(*lang.folds, text_edits);
  // 9. Hints and lenses.
  if (lang.hints) follow_marks(*lang.hints, text_edits);
  if (lang.lenses) follow_marks(*lang.lenses, text_edits);
  // 10. Diagnostics shrink but stay.
  for (const TextEdit& edit : text_edits) {
    for (Diag& diag : lang.diagnostics) {
      diag.start = map_span_start(diag.start, edit);
      diag.end = std::max(map_span_end(diag.end, edit), diag.start);
    }
  }
  // 11. The hover, and a server list the edits reach before its position.
  lang.hover.reset();
  if (lang.server_list &&
      std::any_of(char_edits.begin(), char_edits.end(),
                  [&](const CharEdit& edit) { return edit.at < lang.server_list->pos; })) {
    lang.server_list.reset();
  }
  // 12. The bound view's folds and find scope.
  folds.apply_edits(text_edits);
  follow_scope(find_scope, text_edits, map_bound_scope);
  // 13. The tree.
  parse_.apply_edits(text_edits, editor::syntax::RopeSource(doc.text));
  // 14.
  ++generation;
}

}  // namespace vem::workbench::documents
