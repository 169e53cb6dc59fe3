#include "editor/support/marked_text.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "core/unicode/utf8.h"

namespace vem::editor::document {

using selection::Range;
using selection::Selection;

Document marked_document(std::string_view marked) {
  std::string text;
  std::vector<Range> ranges;
  std::size_t primary = 0, at = 0;
  // The mark waiting for its other end: where it stands and whether it was «.
  // Plain fields rather than an optional pair, which g++ 12 at -O3 takes for
  // read before it is set.
  bool open = false;
  std::size_t open_at = 0;
  bool open_forward = false;
  for (std::size_t i = 0; i < marked.size();) {
    const core::unicode::DecodedScalar d = core::unicode::decode_utf8(marked, i);
    const std::string_view piece = marked.substr(i, d.length);
    i += d.length;
    if (piece == "|" || piece == "‸") {
      if (piece == "‸") primary = ranges.size();
      ranges.push_back(Range::cursor(at));
    } else if (piece == "«" || piece == "»") {
      if (!open) {
        open = true;
        open_at = at;
        open_forward = piece == "«";
        continue;
      }
      ranges.push_back(open_forward ? Range::span(open_at, at) : Range::span(at, open_at));
      open = false;
    } else {
      text += piece;
      ++at;
    }
  }
  Document doc;
  doc.text = text::Rope(text);
  doc.selection = Selection(std::move(ranges), primary);
  return doc;
}

std::string marked(const Document& doc) {
  std::string out;
  std::size_t at = 0;
  const auto copy_to = [&](std::size_t pos) {
    out += doc.text.substr(at, pos);
    at = pos;
  };
  for (const Range& r : doc.selection.ranges()) {
    copy_to(r.start());
    if (r.empty()) {
      out += "|";
      continue;
    }
    out += r.backward() ? "»" : "«";
    copy_to(r.end());
    out += r.backward() ? "«" : "»";
  }
  copy_to(doc.len_chars());
  return out;
}

Snapshot snapshot(const Document& doc) {
  return {doc.text.to_string(), doc.selection};
}

void PrintTo(const Snapshot& s, std::ostream* os) {
  *os << testing::PrintToString(s.text) << " primary " << s.selection.primary_index();
  for (const Range& r : s.selection.ranges()) {
    *os << " (" << r.anchor << ", " << r.head;
    if (r.goal) *os << ", goal " << *r.goal;
    *os << ")";
  }
}

void expect_undo_round_trip(Document& doc, const Snapshot& start) {
  const Snapshot end = snapshot(doc);
  // Redo brings back the selection recorded with the last step, which a
  // command that only moved cursors afterwards (typing over) left behind.
  const selection::Selection last_after =
      doc.history.undo.empty() ? start.selection : doc.history.undo.back().after;
  std::size_t steps = 0;
  while (doc.undo())
    ++steps;
  EXPECT_EQ(snapshot(doc), start) << "after undoing " << steps << " steps";
  while (doc.redo()) {
  }
  EXPECT_EQ(snapshot(doc), (Snapshot{end.text, last_after}))
      << "after redoing " << steps << " steps";
}

void expect_command_cases(const std::vector<CommandCase>& cases) {
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    Document doc = marked_document(c.before);
    doc.indent = c.indent;
    const Snapshot start = snapshot(doc);
    c.command(doc);
    EXPECT_EQ(marked(doc), c.after);
    if (doc.text.to_string() == start.text) {
      EXPECT_TRUE(doc.history.undo.empty());
    } else {
      EXPECT_EQ(doc.history.undo.size(), 1u);
      expect_undo_round_trip(doc, start);
    }
  }
}

}  // namespace vem::editor::document
