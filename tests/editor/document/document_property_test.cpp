// Random edit sequences on a Document against a plain std::string model:
// text and sizes after every step, undo and redo through the versions the
// model remembers, and the language-server log, the char edits and the byte
// edits each replaying to the same text.

#include <map>
#include <random>

#include <gtest/gtest.h>

#include "editor/document/document.h"
#include "editor/support/rope_check.h"
#include "editor/support/text_model.h"
#include "editor/text/line_endings.h"
#include "editor/text/utf8.h"

namespace vem::editor::document {
namespace {

using history::EditKind;
using selection::Range;
using selection::Selection;
namespace utf8 = text::utf8;

std::size_t byte_at(const std::string& s, std::size_t char_index) {
  return utf8::byte_of_char(s, char_index);
}

// Replaces char ranges of s; the ranges are sorted and do not overlap.
void replace_sorted(std::string& s, const std::vector<Repl>& repls) {
  for (auto it = repls.rbegin(); it != repls.rend(); ++it) {
    const std::size_t a = byte_at(s, it->start), b = byte_at(s, it->end);
    s.replace(a, b - a, it->text);
  }
}

enum class Unit { Utf8, Utf16, Utf32 };

// Byte offset of (line, column in the unit) in s.
std::size_t offset_of(const std::string& s, const sync::SyncPoint& p, Unit unit) {
  std::size_t at = 0;
  for (std::size_t l = 0; l < p.line; ++l)
    at = s.find('\n', at) + 1;
  if (unit == Unit::Utf8) return at + p.byte_col;
  const std::size_t col = unit == Unit::Utf16 ? p.utf16_col : p.char_col;
  for (std::size_t units = 0; units < col;) {
    const std::size_t len = utf8::sequence_length(static_cast<unsigned char>(s[at]));
    units += unit == Unit::Utf16 && len == 4 ? 2 : 1;
    at += len;
  }
  return at;
}

std::string replay(std::string s, const std::vector<sync::SyncEdit>& edits, Unit unit) {
  for (const sync::SyncEdit& e : edits) {
    const std::size_t a = offset_of(s, e.start, unit), b = offset_of(s, e.end, unit);
    s.replace(a, b - a, e.text);
  }
  return s;
}

std::string random_piece(std::mt19937& rng) {
  static const char* kPieces[] = {"a",      "b",      " ",          "\t", "\n", "e\u0301",
                                  "\u00e9", "\u4e2d", "\U0001F600", "_",  "(",  "\r"};
  return kPieces[rng() % std::size(kPieces)];
}

std::size_t pick(std::mt19937& rng, std::size_t len) {
  return rng() % (len + 1);
}

Selection random_selection(std::mt19937& rng, std::size_t len) {
  std::vector<Range> ranges;
  const std::size_t n = 1 + rng() % 3;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t a = pick(rng, len);
    ranges.push_back(rng() % 3 == 0 ? Range::span(a, pick(rng, len)) : Range::cursor(a));
  }
  return Selection(std::move(ranges), rng() % n);
}

TEST(DocumentProperty, RandomEditsUndoAndRedoAgreeWithAModel) {
  std::mt19937 rng(424242);
  Document d = Document::from_disk(text::random_text(17, 400));
  d.track_sync(true);
  std::string model = d.text.to_string();
  std::string synced = model;  // what the language server last saw
  std::map<std::uint64_t, std::string> at_version{{0, model}};
  std::size_t undos = 0, redos = 0, merged = 0;

  for (int step = 0; step < 5000; ++step) {
    const std::size_t len = utf8::count_chars(model);
    const std::size_t steps_before = d.history.undo.size();
    const std::uint64_t version_before = d.history.version;
    const unsigned op = rng() % 10;
    SCOPED_TRACE(::testing::Message() << "op " << op);
    switch (op) {
      case 0:
      case 1:
      case 2: {  // typing, at times after moving the cursors
        if (rng() % 4 == 0) d.set_selection(random_selection(rng, len));
        const std::string piece = random_piece(rng);
        std::vector<Repl> at;
        for (const Range& r : d.selection.ranges())
          at.push_back({piece, r.start(), r.end()});
        d.insert(piece);
        replace_sorted(model, at);
        break;
      }
      case 3: {  // Backspace or Delete of one char at one cursor
        const Range r = d.selection.primary();
        if (d.selection.ranges().size() > 1 || !r.empty()) {
          d.set_cursor(pick(rng, len), false);
          break;
        }
        const std::size_t p = r.head;
        const bool back = rng() % 2 == 0;
        if ((back && p == 0) || (!back && p == len)) break;
        const Repl gone{"", back ? p - 1 : p, back ? p : p + 1};
        d.replace({gone}, EditKind::Deletion);
        replace_sorted(model, {gone});
        break;
      }
      case 4: {  // replacements that may overlap
        std::vector<Repl> repls;
        for (std::size_t i = 0, n = 1 + rng() % 3; i < n; ++i) {
          const std::size_t a = pick(rng, len), b = std::min(len, a + rng() % 6);
          repls.push_back({random_piece(rng) + random_piece(rng), a, b});
        }
        std::vector<Repl> sorted = repls;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Repl& x, const Repl& y) {
          return x.start != y.start ? x.start < y.start : x.end < y.end;
        });
        std::vector<Repl> kept;
        for (const Repl& r : sorted) {
          if (!kept.empty() && r.start < kept.back().end) {
            kept.back().end = std::max(kept.back().end, r.end);
            kept.back().text += r.text;
          } else {
            kept.push_back(r);
          }
        }
        d.replace(std::move(repls), EditKind::Other);
        replace_sorted(model, kept);
        break;
      }
      case 5: {  // external edits, refused when they overlap
        std::vector<Repl> edits;
        for (std::size_t i = 0, n = 1 + rng() % 3; i < n; ++i) {
          const std::size_t a = pick(rng, len), b = std::min(len, a + rng() % 4);
          edits.push_back({rng() % 3 == 0 ? "" : random_piece(rng), a, b});
        }
        std::vector<Repl> sorted = edits;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Repl& x, const Repl& y) { return x.start < y.start; });
        bool valid = true;
        for (std::size_t i = 1; i < sorted.size(); ++i)
          valid = valid && sorted[i].start >= sorted[i - 1].end;
        ASSERT_EQ(d.apply_edits(edits), valid);
        if (valid) {
          // Edits at one position land in the order given.
          std::vector<Repl> in_order;
          for (const Repl& e : sorted) {
            Repl r = e;
            std::string t = r.text;
            for (std::size_t k = 0; k < t.size(); ++k)
              if (t[k] == '\r' && k + 1 < t.size() && t[k + 1] == '\n') t.erase(k, 1);
            r.text = t;
            if (!in_order.empty() && in_order.back().start == r.start &&
                in_order.back().end == r.start) {
              in_order.back().text += r.text;
              in_order.back().end = r.end;
            } else {
              in_order.push_back(r);
            }
          }
          replace_sorted(model, in_order);
        }
        break;
      }
      case 6: {  // a whole new text
        std::string next = model;
        const std::size_t a = byte_at(next, pick(rng, len));
        next.insert(a, random_piece(rng));
        // The whole new text is normalised, "\r\n" already in the document too.
        const std::string normalized = text::normalize_line_endings(next, d.crlf).text;
        ASSERT_EQ(d.replace_all(next), normalized != model);
        model = normalized;
        break;
      }
      case 7:
        if (d.undo()) {
          model = at_version.at(d.history.version);
          ++undos;
        }
        break;
      case 8:
        if (d.redo()) {
          model = at_version.at(d.history.version);
          ++redos;
        }
        break;
      case 9:
        d.move_cursor(static_cast<Motion>(rng() % 12), 1 + rng() % 3, rng() % 2 == 0);
        break;
    }
    if (d.history.version != version_before) {
      if (d.history.undo.size() == steps_before && steps_before > 0) ++merged;
      at_version[d.history.version] = model;
    }

    ASSERT_EQ(d.text.to_string(), model) << "step " << step;
    ASSERT_EQ(text::RopeTestAccess::problems(d.text), "") << "step " << step;
    const text::TextModel m(model);
    ASSERT_EQ(d.len_chars(), m.len_chars());
    ASSERT_EQ(d.len_lines(), m.line_start.size());
    ASSERT_EQ(d.text.len_utf16(), m.utf16_of.back());
    for (const Range& r : d.selection.ranges())
      ASSERT_LE(r.end(), d.len_chars()) << "step " << step;

    if (step % 25 == 24) {
      const sync::SyncLog::Taken taken = d.sync->take();
      if (!taken.overflowed) {
        ASSERT_EQ(replay(synced, taken.edits, Unit::Utf8), model) << "step " << step;
        ASSERT_EQ(replay(synced, taken.edits, Unit::Utf16), model) << "step " << step;
        ASSERT_EQ(replay(synced, taken.edits, Unit::Utf32), model) << "step " << step;
        ASSERT_EQ(taken.edits.size(), d.char_edits.size());
        ASSERT_EQ(taken.edits.size(), d.text_edits.size());
        std::string by_chars = synced, by_bytes = synced;
        for (std::size_t i = 0; i < taken.edits.size(); ++i) {
          const history::CharEdit& c = d.char_edits[i];
          const std::size_t a = byte_at(by_chars, c.at);
          const std::size_t b = byte_at(by_chars, c.at + c.removed_len);
          by_chars.replace(a, b - a, taken.edits[i].text);
          ASSERT_EQ(utf8::count_chars(taken.edits[i].text), c.inserted_len);
          const history::TextEdit& t = d.text_edits[i];
          by_bytes.replace(t.start_byte, t.old_end_byte - t.start_byte, taken.edits[i].text);
          ASSERT_EQ(t.new_end_byte - t.start_byte, taken.edits[i].text.size());
        }
        ASSERT_EQ(by_chars, model);
        ASSERT_EQ(by_bytes, model);
      }
      synced = model;
      d.char_edits.clear();
      d.text_edits.clear();
    }
  }
  // The sequence exercised what it is meant to.
  EXPECT_GT(undos, 100u);
  EXPECT_GT(redos, 30u);
  EXPECT_GT(merged, 50u);
}

}  // namespace
}  // namespace vem::editor::document
