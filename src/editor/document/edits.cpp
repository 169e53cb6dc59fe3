#include <algorithm>
#include <cstdint>

#include "core/unicode/grapheme.h"
#include "core/unicode/utf8.h"
#include "editor/diff/diff.h"
#include "editor/document/document.h"
#include "editor/history/apply_change.h"
#include "editor/text/line_endings.h"
#include "editor/text/utf8.h"

namespace vem::editor::document {

using history::Change;
using history::EditKind;
using selection::Range;
using selection::Selection;
namespace utf8 = text::utf8;

namespace {

// Text from outside the document enters it well formed, so that the char
// counts of changes and of the rope always agree.
void make_valid(std::string& s) {
  if (!core::unicode::is_valid_utf8(s)) s = core::unicode::to_valid_utf8(s);
}

// A position after a change (at, r chars removed, i inserted); a position at
// an insertion point moves past the inserted text.
std::size_t map_through(std::size_t p, std::size_t at, std::size_t r, std::size_t i) {
  if (p < at) return p;
  if (p < at + r) return at + i;
  return p + i - r;
}

}  // namespace

void Document::apply_logged(const Change& change) {
  const std::size_t removed = utf8::count_chars(change.removed);
  if (sync) sync->log(text, change.pos, removed, change.inserted);
  char_edits.push_back({change.pos, removed, utf8::count_chars(change.inserted)});
  text_edits.push_back(history::apply_change(text, change));
}

void Document::replace(std::vector<Repl> repls, EditKind kind) {
  for (Repl& r : repls)
    make_valid(r.text);
  std::stable_sort(repls.begin(), repls.end(), [](const Repl& x, const Repl& y) {
    return x.start != y.start ? x.start < y.start : x.end < y.end;
  });
  std::vector<Repl> kept;
  for (Repl& r : repls) {
    if (!kept.empty() && r.start < kept.back().end) {
      kept.back().end = std::max(kept.back().end, r.end);
      kept.back().text += r.text;
    } else {
      kept.push_back(std::move(r));
    }
  }
  if (kept.empty()) return;
  Selection before = selection;

  std::vector<Range> cursors;
  cursors.reserve(kept.size());
  std::int64_t shift = 0;
  for (const Repl& r : kept) {
    const auto cursor = static_cast<std::int64_t>(r.start) + shift +
                        static_cast<std::int64_t>(utf8::count_chars(r.text));
    cursors.push_back(Range::cursor(static_cast<std::size_t>(cursor)));
    shift = cursor - static_cast<std::int64_t>(r.end);
  }

  std::vector<Change> changes;
  changes.reserve(kept.size());
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    Change change{it->start, text.substr(it->start, it->end), std::move(it->text)};
    apply_logged(change);
    changes.push_back(std::move(change));
  }
  ++edit_count;
  selection = Selection(std::move(cursors), std::min(kept.size() - 1, before.primary_index()));
  history.record(std::move(changes), std::move(before), selection, kind);
}

void Document::replace_active(std::vector<Repl> repls, EditKind kind) {
  std::erase_if(repls, [](const Repl& r) { return r.start == r.end && r.text.empty(); });
  replace(std::move(repls), kind);
}

void Document::insert(std::string_view input) {
  const auto& ranges = selection.ranges();
  const bool plain =
      std::all_of(ranges.begin(), ranges.end(), [](const Range& r) { return r.empty(); });
  if (input.empty() && plain) return;
  std::string typed(input);
  make_valid(typed);
  core::unicode::GraphemeWalker walker(typed);
  const bool one_grapheme = !typed.empty() && walker.next().size() == typed.size();
  const EditKind kind = one_grapheme && typed.find('\n') == std::string::npos && plain
                            ? EditKind::Typing
                            : EditKind::Other;
  std::vector<Repl> repls;
  repls.reserve(ranges.size());
  for (const Range& r : ranges)
    repls.push_back({typed, r.start(), r.end()});
  replace(std::move(repls), kind);
}

void Document::replace_ranges(std::vector<Repl> repls) {
  const std::size_t len = len_chars();
  std::erase_if(repls, [len](const Repl& r) { return r.start > r.end || r.end > len; });
  history.sealed = true;
  replace(std::move(repls), EditKind::Other);
  history.sealed = true;
}

bool Document::replace_all(std::string_view new_text) {
  std::string normalized = text::normalize_line_endings(new_text, crlf).text;
  make_valid(normalized);
  std::optional<diff::MinimalReplacement> change =
      diff::minimal_replacement(text.to_string(), normalized);
  if (!change) return false;
  apply_mapped({Change{change->start, std::move(change->removed), std::move(change->inserted)}});
  return true;
}

bool Document::can_apply_edits(const std::vector<Repl>& edits) const {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  spans.reserve(edits.size());
  for (const Repl& e : edits)
    spans.emplace_back(e.start, e.end);
  std::stable_sort(spans.begin(), spans.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  const std::size_t len = len_chars();
  for (std::size_t i = 0; i < spans.size(); ++i) {
    if (spans[i].first > spans[i].second || spans[i].second > len) return false;
    if (i > 0 && spans[i].first < spans[i - 1].second) return false;
  }
  return true;
}

bool Document::apply_edits(std::vector<Repl> edits) {
  if (!can_apply_edits(edits)) return false;
  std::reverse(edits.begin(), edits.end());
  std::stable_sort(edits.begin(), edits.end(),
                   [](const Repl& x, const Repl& y) { return x.start > y.start; });
  std::vector<Change> changes;
  for (Repl& e : edits) {
    if (e.start == e.end && e.text.empty()) continue;
    std::string removed = text.substr(e.start, e.end);
    std::string inserted = text::normalize_line_endings(e.text, crlf).text;
    make_valid(inserted);
    if (removed == inserted) continue;
    changes.push_back(Change{e.start, std::move(removed), std::move(inserted)});
  }
  history.sealed = true;
  apply_mapped(std::move(changes));
  history.sealed = true;
  return true;
}

void Document::apply_mapped(std::vector<Change> changes) {
  if (changes.empty()) return;
  for (Change& c : changes) {
    make_valid(c.removed);
    make_valid(c.inserted);
  }
  Selection before = selection;
  for (const Change& c : changes) {
    apply_logged(c);
    const std::size_t r = utf8::count_chars(c.removed), i = utf8::count_chars(c.inserted);
    std::vector<Range> ranges = selection.ranges();
    for (Range& range : ranges) {
      range.anchor = map_through(range.anchor, c.pos, r, i);
      range.head = map_through(range.head, c.pos, r, i);
      range.goal.reset();
    }
    selection = Selection(std::move(ranges), selection.primary_index());
  }
  ++edit_count;
  std::vector<Range> ranges = selection.ranges();
  for (Range& range : ranges) {
    range.anchor = align(range.anchor);
    range.head = align(range.head);
    range.goal.reset();
  }
  selection = Selection(std::move(ranges), selection.primary_index());
  history.record(std::move(changes), std::move(before), selection, EditKind::Other);
}

void Document::apply_placed(std::vector<Change> changes, const Selection& placed) {
  if (changes.empty()) {
    selection = placed;
    return;
  }
  for (Change& c : changes) {
    make_valid(c.removed);
    make_valid(c.inserted);
  }
  Selection before = selection;
  for (const Change& c : changes)
    apply_logged(c);
  ++edit_count;
  const Selection clamped_selection(clamped(placed), placed.primary_index());
  std::vector<Range> ranges = clamped_selection.ranges();
  for (Range& range : ranges) {
    range.anchor = align(range.anchor);
    range.head = align(range.head);
    range.goal.reset();
  }
  selection = Selection(std::move(ranges), clamped_selection.primary_index());
  history.record(std::move(changes), std::move(before), selection, EditKind::Other);
}

bool Document::undo() {
  if (history.undo.empty()) return false;
  history::Transaction step = std::move(history.undo.back());
  history.undo.pop_back();
  history.version = step.base;
  history.redo.push_back(step);
  history.sealed = true;
  for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it)
    apply_logged(Change{it->pos, it->inserted, it->removed});
  ++edit_count;
  selection = Selection(clamped(step.before), step.before.primary_index());
  return true;
}

bool Document::redo() {
  if (history.redo.empty()) return false;
  history::Transaction step = std::move(history.redo.back());
  history.redo.pop_back();
  history.version = step.version;
  history.undo.push_back(step);
  history.sealed = true;
  for (const Change& c : step.changes)
    apply_logged(c);
  ++edit_count;
  selection = Selection(clamped(step.after), step.after.primary_index());
  return true;
}

}  // namespace vem::editor::document
