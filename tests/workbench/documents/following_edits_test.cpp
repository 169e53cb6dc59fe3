// Random edit sequences through an open document: every position it keeps
// beside the text (parked selections, scroll lines, find scopes, bookmarks,
// breakpoints, folds, the syntax tree) must land where a computation from
// scratch, on a plain model of the text, puts it.

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/syntax/rope_source.h"
#include "editor/syntax/ts/parse_job.h"
#include "editor/syntax/ts/syntax.h"
#include "workbench/documents/doc_fixture.h"

namespace vem::workbench::documents {
namespace {

using editor::selection::Range;
using editor::selection::Selection;
using testing::open_text;

// The text as code points, with the conversions the rules need.
struct Model {
  std::u32string chars;

  std::string utf8(std::size_t from, std::size_t to) const {
    std::string out;
    for (std::size_t i = from; i < to; ++i)
      append(out, chars[i]);
    return out;
  }
  std::uint64_t byte_of(std::size_t pos) const { return utf8(0, pos).size(); }
  std::uint64_t line_of(std::size_t pos) const {
    return static_cast<std::uint64_t>(std::count(chars.begin(), chars.begin() + pos, U'\n'));
  }
  std::uint64_t column_bytes(std::size_t pos) const {
    std::size_t start = pos;
    while (start > 0 && chars[start - 1] != U'\n')
      --start;
    return utf8(start, pos).size();
  }
  static std::u32string decode(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
      const auto b = static_cast<unsigned char>(text[i]);
      const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
      char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : (b & 0x0F);
      for (std::size_t k = 1; k < n; ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      out += c;
      i += n;
    }
    return out;
  }
  static void append(std::string& out, char32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
};

// One edit as the rules see it, computed on the model before and after.
struct Step {
  std::uint64_t at = 0, removed = 0, inserted = 0;  // chars
  std::uint64_t start_byte = 0, old_end_byte = 0, new_end_byte = 0;
  std::uint64_t start_line = 0, old_end_line = 0, old_end_column = 0, new_end_line = 0;
};

std::uint64_t rule_char(std::uint64_t p, const Step& s) {
  if (p < s.at) return p;
  if (p >= s.at + s.removed) return p - s.removed + s.inserted;
  return s.at + s.inserted;
}

std::uint64_t rule_line(std::uint64_t p, const Step& s) {
  if (p > s.old_end_line || (p == s.old_end_line && s.old_end_column == 0)) {
    return p + s.new_end_line - s.old_end_line;
  }
  return std::min(p, s.start_line);
}

ByteScope rule_parked_scope(ByteScope scope, const Step& s) {
  const auto shift = [&](std::uint64_t p) { return p - s.old_end_byte + s.new_end_byte; };
  if (scope.start > s.start_byte)
    scope.start = scope.start < s.old_end_byte ? s.new_end_byte : shift(scope.start);
  if (scope.end > s.start_byte)
    scope.end = scope.end < s.old_end_byte ? s.new_end_byte : shift(scope.end);
  return scope;
}

// Diagnostics shrink to the edit start but stay; hints inside the replaced
// bytes go, the others move like points.
std::pair<std::uint64_t, std::uint64_t> rule_span(std::pair<std::uint64_t, std::uint64_t> span,
                                                  const Step& s) {
  const auto shift = [&](std::uint64_t p) { return p - s.old_end_byte + s.new_end_byte; };
  auto [start, end] = span;
  if (start >= s.start_byte) start = start < s.old_end_byte ? s.start_byte : shift(start);
  if (end > s.start_byte) end = end < s.old_end_byte ? s.start_byte : shift(end);
  return {start, std::max(start, end)};
}

std::vector<std::uint64_t> rule_hints(const std::vector<std::uint64_t>& hints, const Step& s) {
  std::vector<std::uint64_t> kept;
  for (std::uint64_t p : hints) {
    if (p > s.start_byte && p < s.old_end_byte) continue;
    if (p < s.start_byte) {
      kept.push_back(p);
    } else {
      kept.push_back(p < s.old_end_byte ? s.start_byte : p - s.old_end_byte + s.new_end_byte);
    }
  }
  return kept;
}

// The expected state of the parked view and of the marks.
struct Expected {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;  // anchor, head
  std::uint64_t top_line = 0;
  std::optional<std::uint64_t> scroll_to;
  std::optional<ByteScope> scope;
  std::vector<std::uint64_t> bookmarks;
  std::vector<std::uint64_t> breakpoints;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> diagnostics;
  std::vector<std::uint64_t> hints;
};

std::vector<std::uint64_t> follow_lines(std::vector<std::uint64_t> lines, const Step& s) {
  for (std::uint64_t& line : lines)
    line = rule_line(line, s);
  std::vector<std::uint64_t> merged;
  for (std::uint64_t line : lines) {
    if (merged.empty() || merged.back() != line) merged.push_back(line);
  }
  return merged;
}

std::vector<std::uint64_t> lines_of(const DocBookmarks& marks) {
  std::vector<std::uint64_t> lines;
  for (const DocBookmarks::Mark& mark : marks.marks())
    lines.push_back(mark.line);
  return lines;
}

void check_folds(const editor::folding::Folds& folds, std::size_t line_count) {
  std::size_t previous_end = 0;
  bool first = true;
  for (const auto& region : folds.regions()) {
    EXPECT_LT(region.start, region.end);
    EXPECT_LT(region.end, line_count);
    if (!first) {
      EXPECT_GT(region.start, previous_end);
    }
    previous_end = region.end;
    first = false;
  }
}

class FollowingEdits : public ::testing::TestWithParam<unsigned> {};

TEST_P(FollowingEdits, KeptPositionsMatchAFreshComputation) {
  std::mt19937 random(GetParam());
  const auto pick = [&](std::uint64_t below) {
    return below == 0 ? 0 : std::uniform_int_distribution<std::uint64_t>(0, below - 1)(random);
  };
  const std::u32string alphabet = U"ab (){}\n\n  \"#:é€x";
  std::string initial;
  Model model;
  for (int i = 0; i < 300; ++i) {
    const char32_t c = alphabet[pick(alphabet.size())];
    model.chars += c;
    Model::append(initial, c);
  }
  OpenDocument document = open_text("src/sample.py", initial);
  ASSERT_TRUE(document.syntax().has_value());

  // View 1 is bound and takes the edits; view 2 is parked with its own state.
  document.add_view(1);
  document.add_view(2);
  Expected expected;
  {
    std::vector<Range> ranges;
    for (int i = 0; i < 4; ++i) {
      const std::uint64_t a = pick(model.chars.size() + 1);
      const std::uint64_t h = pick(model.chars.size() + 1);
      ranges.push_back(Range::span(a, h));
    }
    ViewSlot& slot = document.slots.front().second;
    slot.selection = Selection(ranges, 0);
    for (const Range& range : slot.selection.ranges())
      expected.ranges.emplace_back(range.anchor, range.head);
    const std::uint64_t lines = model.line_of(model.chars.size()) + 1;
    slot.top_line = pick(lines);
    slot.scroll_to = pick(lines);
    expected.top_line = slot.top_line;
    expected.scroll_to = slot.scroll_to;
    const std::uint64_t a = model.byte_of(pick(model.chars.size()));
    const std::uint64_t b = model.byte_of(model.chars.size());
    slot.find_scope = ByteScope{a, b};
    if (a > 0) document.find_scope = ByteScope{0, a};
    expected.scope = ByteScope{a, b};
    for (int i = 0; i < 12; ++i) {
      const std::uint64_t line = pick(lines);
      document.bookmarks.insert(line, "label");
      document.breakpoints.insert(pick(lines), std::nullopt);
    }
    expected.bookmarks = lines_of(document.bookmarks);
    expected.breakpoints = lines_of(document.breakpoints);
    std::vector<ByteMark> hints;
    for (int i = 0; i < 10; ++i) {
      const std::uint64_t a = model.byte_of(pick(model.chars.size() + 1));
      const std::uint64_t b = model.byte_of(pick(model.chars.size() + 1));
      document.lang.diagnostics.push_back(
          Diag{std::min(a, b), std::max(a, b), Severity::Warning, "d", false});
      expected.diagnostics.emplace_back(std::min(a, b), std::max(a, b));
      hints.push_back(ByteMark{a, "h"});
      expected.hints.push_back(a);
    }
    document.lang.hints = hints;
    slot.folds.fold(1, 3);
    document.folds.fold(1, 3);
  }

  // Background parses as the frames run them: some are still out while the
  // next edits arrive and get those edits replayed on their tree.
  std::optional<editor::syntax::ts::ParseRequest> out;
  const auto finish_out = [&] {
    if (out)
      document.finish_parse(
          editor::syntax::ts::run_parse(std::move(*std::exchange(out, std::nullopt))));
  };
  for (int round = 0; round < 150; ++round) {
    if (round % 7 == 0) {
      finish_out();
      out = document.start_parse();
    }
    std::vector<Step> steps;
    if (round % 10 == 5) {
      // Typing at three cursors of the bound view: three edits in one pass,
      // taken as the document logged them.
      std::vector<Range> cursors;
      for (int i = 0; i < 3; ++i)
        cursors.push_back(Range::cursor(pick(model.chars.size() + 1)));
      document.doc.set_selection(Selection(cursors, 0));
      document.doc.insert("q\n");
      ASSERT_EQ(document.doc.char_edits.size(), document.doc.text_edits.size());
      for (std::size_t i = 0; i < document.doc.char_edits.size(); ++i) {
        const editor::history::CharEdit& c = document.doc.char_edits[i];
        const editor::history::TextEdit& t = document.doc.text_edits[i];
        steps.push_back(Step{c.at, c.removed_len, c.inserted_len, t.start_byte, t.old_end_byte,
                             t.new_end_byte, t.start_point.line, t.old_end_point.line,
                             t.old_end_point.column, t.new_end_point.line});
      }
      document.after_edit();
      model.chars = Model::decode(document.doc.text.to_string());
    } else {
      const std::uint64_t len = model.chars.size();
      const std::uint64_t at = pick(len + 1);
      const std::uint64_t removed = std::min<std::uint64_t>(pick(8), len - at);
      std::u32string inserted;
      for (std::uint64_t n = pick(6); n > 0; --n)
        inserted += alphabet[pick(alphabet.size())];
      std::string inserted_utf8;
      for (char32_t c : inserted)
        Model::append(inserted_utf8, c);

      Step step;
      step.at = at;
      step.removed = removed;
      step.inserted = inserted.size();
      step.start_byte = model.byte_of(at);
      step.old_end_byte = model.byte_of(at + removed);
      step.start_line = model.line_of(at);
      step.old_end_line = model.line_of(at + removed);
      step.old_end_column = model.column_bytes(at + removed);
      model.chars.replace(at, removed, inserted);
      step.new_end_byte = model.byte_of(at + inserted.size());
      step.new_end_line = model.line_of(at + inserted.size());
      steps.push_back(step);

      testing::edit(document, at, at + removed, inserted_utf8);
      ASSERT_EQ(document.doc.text.to_string(), model.utf8(0, model.chars.size()));
    }

    for (const Step& step : steps) {
      for (auto& [anchor, head] : expected.ranges) {
        anchor = rule_char(anchor, step);
        head = rule_char(head, step);
      }
      expected.top_line = rule_line(expected.top_line, step);
      if (expected.scroll_to) expected.scroll_to = rule_line(*expected.scroll_to, step);
      if (expected.scope) {
        expected.scope = rule_parked_scope(*expected.scope, step);
        if (expected.scope->start >= expected.scope->end) expected.scope.reset();
      }
      expected.bookmarks = follow_lines(expected.bookmarks, step);
      expected.breakpoints = follow_lines(expected.breakpoints, step);
      for (auto& span : expected.diagnostics)
        span = rule_span(span, step);
      expected.hints = rule_hints(expected.hints, step);
    }

    const ViewSlot& slot = document.slots.front().second;
    std::vector<Range> want;
    for (const auto& [anchor, head] : expected.ranges)
      want.push_back(Range::span(anchor, head));
    const Selection rebuilt(want, slot.selection.primary_index());
    ASSERT_EQ(slot.selection, rebuilt) << "round " << round;
    expected.ranges.clear();
    for (const Range& range : rebuilt.ranges())
      expected.ranges.emplace_back(range.anchor, range.head);
    ASSERT_EQ(slot.top_line, expected.top_line) << "round " << round;
    ASSERT_EQ(slot.scroll_to, expected.scroll_to) << "round " << round;
    ASSERT_EQ(slot.find_scope, expected.scope) << "round " << round;
    ASSERT_EQ(lines_of(document.bookmarks), expected.bookmarks) << "round " << round;
    ASSERT_EQ(lines_of(document.breakpoints), expected.breakpoints) << "round " << round;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> diagnostics;
    for (const Diag& diag : document.lang.diagnostics)
      diagnostics.emplace_back(diag.start, diag.end);
    ASSERT_EQ(diagnostics, expected.diagnostics) << "round " << round;
    std::vector<std::uint64_t> hint_positions;
    for (const ByteMark& hint : *document.lang.hints)
      hint_positions.push_back(hint.pos);
    ASSERT_EQ(hint_positions, expected.hints) << "round " << round;
    // Parked and bound folds started alike and follow the same edits.
    ASSERT_EQ(slot.folds.regions(), document.folds.regions()) << "round " << round;
    check_folds(document.folds, document.doc.len_lines());

    // Now and then the parked view becomes the bound one and the other way
    // round: the state carried while parked arrives whole.
    if (round % 25 == 24) {
      const auto [other, parked_state] = document.slots.front();
      document.bind(other);
      ASSERT_EQ(document.bound_view, other);
      ASSERT_EQ(document.doc.selection, parked_state.selection);
      ASSERT_EQ(document.top_line, expected.top_line);
      ASSERT_EQ(document.scroll_to, expected.scroll_to);
      ASSERT_EQ(document.find_scope, expected.scope);
      const ViewSlot& now_parked = document.slots.front().second;
      expected.ranges.clear();
      for (const Range& range : now_parked.selection.ranges())
        expected.ranges.emplace_back(range.anchor, range.head);
      expected.top_line = now_parked.top_line;
      expected.scroll_to = now_parked.scroll_to;
      expected.scope = now_parked.find_scope;
    }
  }

  // The tree kept up edit by edit colours the text as a fresh parse does.
  finish_out();
  while ((out = document.start_parse()))
    finish_out();
  EXPECT_FALSE(document.parsing());
  const editor::syntax::RopeSource source(document.doc.text);
  const std::optional<editor::syntax::ts::Syntax> fresh =
      editor::syntax::ts::Syntax::create(*document.language, source);
  ASSERT_TRUE(fresh.has_value());
  const std::uint64_t lines = document.doc.len_lines();
  EXPECT_EQ(document.highlights(0, lines), fresh->highlights(source, 0, lines));

  // Binding the parked view brings its state in whole.
  const auto [other, parked_state] = document.slots.front();
  document.bind(other);
  EXPECT_EQ(document.doc.selection, parked_state.selection);
  EXPECT_EQ(document.top_line, expected.top_line);
  EXPECT_EQ(document.find_scope, expected.scope);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FollowingEdits, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

}  // namespace
}  // namespace vem::workbench::documents
