#include "workbench/compare/compare.h"

#include <algorithm>
#include <cmath>

#include "editor/syntax/rope_source.h"

namespace vem::workbench::compare {
namespace {

namespace diff = editor::diff;

std::string without_carriage_returns(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i]);
  }
  return out;
}

// The line diff cuts lines at a lone "\r" too; the document does not, so a
// lone "\r" is hidden from it behind another one-byte char.
std::string lines_at_newlines_only(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\r', '\x0b');
  return out;
}

// The char offset of each line start of `text`, and one more entry: the
// text's length in chars.
std::vector<std::size_t> compare_line_starts(std::string_view text) {
  std::vector<std::size_t> starts{0};
  std::size_t chars = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
    ++chars;
    if (c == '\n') starts.push_back(chars);
  }
  starts.push_back(chars);
  return starts;
}

// Spreads char ranges of a block's text over the block's lines (line breaks
// left out), as ranges within each line.
void spread_words(const std::vector<Range>& ranges, std::string_view block_text,
                  std::size_t first_line, std::vector<std::vector<Range>>& words) {
  const std::vector<std::size_t> starts = compare_line_starts(block_text);
  const std::size_t lines = starts.size() - 1;
  for (const Range& range : ranges) {
    for (std::size_t k = 0; k < lines; ++k) {
      const std::size_t line_start = starts[k];
      std::size_t line_end = starts[k + 1];
      if (k + 1 < lines) line_end -= 1;  // the "\n"
      const std::size_t from = std::max(range.start, line_start);
      const std::size_t to = std::min(range.end, line_end);
      if (from >= to) continue;
      const std::size_t line = first_line + k;
      if (line < words.size()) words[line].push_back(Range{from - line_start, to - line_start});
    }
  }
}

std::string text_of_lines(const editor::text::Rope& text, Range lines) {
  return text.substr(text.line_to_char(lines.start), text.line_to_char(lines.end));
}

double read_table(const std::vector<std::size_t>& table, double row) {
  if (table.empty()) return 0;
  const std::size_t last = table.size() - 1;
  const double clamped = std::max(row, 0.0);
  const std::size_t i = static_cast<std::size_t>(std::floor(clamped));
  if (i < last) {
    const double step = static_cast<double>(table[i + 1]) - static_cast<double>(table[i]);
    return static_cast<double>(table[i]) + step * (row - std::trunc(row));
  }
  return static_cast<double>(table[last]) + (row - static_cast<double>(last));
}

}  // namespace

bool SideMarks::is_gap(std::size_t line) const {
  return std::binary_search(gaps.begin(), gaps.end(), line);
}

const std::vector<Range>& SideMarks::words_of(std::size_t line) const {
  static const std::vector<Range> kNoWords;
  return line < words.size() ? words[line] : kNoWords;
}

Compare Compare::build(CompareKind kind, std::string_view old_text,
                       const editor::text::Rope& document, std::uint64_t version,
                       std::optional<editor::syntax::Language> language, Clock::duration budget) {
  Compare compare;
  compare.kind = kind;
  compare.old_plain_ = without_carriage_returns(old_text);
  compare.old_text = editor::text::Rope(compare.old_plain_);
  if (language && compare.old_plain_.size() <= kOldSyntaxLimit) {
    compare.old_syntax =
        editor::syntax::ts::Syntax::create(*language, editor::syntax::RopeSource(compare.old_text));
  }
  compare.version = version;
  compare.compute(document.to_string(), budget);
  return compare;
}

bool Compare::refresh(const editor::text::Rope& document, std::uint64_t new_version,
                      Clock::duration budget) {
  if (new_version == version) return false;
  version = new_version;
  compute(document.to_string(), budget);
  return true;
}

void Compare::compute(const std::string& document, Clock::duration budget) {
  const Clock::time_point deadline = Clock::now() + budget;
  const std::vector<diff::LineDiff> steps = diff::diff_lines(
      lines_at_newlines_only(old_plain_), lines_at_newlines_only(document), budget);
  const editor::text::Rope new_text(document);

  rows.clear();
  old_marks = SideMarks{};
  new_marks = SideMarks{};
  old_marks.changed.assign(old_text.len_lines(), 0);
  old_marks.words.assign(old_text.len_lines(), {});
  new_marks.changed.assign(new_text.len_lines(), 0);
  new_marks.words.assign(new_text.len_lines(), {});

  for (const diff::LineDiff& step : steps) {
    const std::size_t old_count = step.old_lines.size();
    const std::size_t new_count = step.new_lines.size();
    switch (step.kind) {
      case diff::DiffKind::Equal:
        for (std::size_t k = 0; k < old_count; ++k) {
          rows.push_back(
              DiffRow{step.old_lines.start + k, step.new_lines.start + k, RowKind::Equal});
        }
        break;
      case diff::DiffKind::Delete:
        for (std::size_t k = 0; k < old_count; ++k) {
          rows.push_back(DiffRow{step.old_lines.start + k, std::nullopt, RowKind::Deleted});
          old_marks.changed[step.old_lines.start + k] = 1;
        }
        new_marks.gaps.push_back(step.new_lines.start);
        break;
      case diff::DiffKind::Insert:
        for (std::size_t k = 0; k < new_count; ++k) {
          rows.push_back(DiffRow{std::nullopt, step.new_lines.start + k, RowKind::Inserted});
          new_marks.changed[step.new_lines.start + k] = 1;
        }
        old_marks.gaps.push_back(step.old_lines.start);
        break;
      case diff::DiffKind::Replace: {
        for (std::size_t k = 0; k < std::max(old_count, new_count); ++k) {
          DiffRow row;
          row.kind = RowKind::Modified;
          if (k < old_count) {
            row.old_line = step.old_lines.start + k;
            old_marks.changed[*row.old_line] = 1;
          }
          if (k < new_count) {
            row.new_line = step.new_lines.start + k;
            new_marks.changed[*row.new_line] = 1;
          }
          rows.push_back(row);
        }
        const std::string old_block = text_of_lines(old_text, step.old_lines);
        const std::string new_block = text_of_lines(new_text, step.new_lines);
        const Clock::duration left = std::max(Clock::duration::zero(), deadline - Clock::now());
        const diff::WordChanges words = diff::diff_words(old_block, new_block, left);
        spread_words(words.deleted, old_block, step.old_lines.start, old_marks.words);
        spread_words(words.inserted, new_block, step.new_lines.start, new_marks.words);
        break;
      }
    }
  }

  old_positions.assign(rows.size() + 1, 0);
  new_positions.assign(rows.size() + 1, 0);
  std::size_t next_old = 0;
  std::size_t next_new = 0;
  change_count = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const DiffRow& row = rows[r];
    old_positions[r] = row.old_line.value_or(next_old);
    new_positions[r] = row.new_line.value_or(next_new);
    if (row.old_line) next_old = *row.old_line + 1;
    if (row.new_line) next_new = *row.new_line + 1;
    if (row.kind != RowKind::Equal && (r == 0 || rows[r - 1].kind == RowKind::Equal)) {
      ++change_count;
    }
  }
  old_positions[rows.size()] = next_old;
  new_positions[rows.size()] = next_new;
  ++refreshes;
}

std::optional<std::size_t> Compare::next_change(std::size_t row, bool forward) const {
  std::vector<std::size_t> starts;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].kind != RowKind::Equal && (r == 0 || rows[r - 1].kind == RowKind::Equal)) {
      starts.push_back(r);
    }
  }
  if (starts.empty()) return std::nullopt;
  if (forward) {
    const auto after = std::upper_bound(starts.begin(), starts.end(), row);
    return after != starts.end() ? *after : starts.front();
  }
  const auto before = std::lower_bound(starts.begin(), starts.end(), row);
  return before != starts.begin() ? *std::prev(before) : starts.back();
}

std::optional<Block> Compare::block_at(std::size_t row) const {
  if (row >= rows.size() || rows[row].kind == RowKind::Equal) return std::nullopt;
  std::size_t first = row;
  while (first > 0 && rows[first - 1].kind != RowKind::Equal)
    --first;
  std::size_t end = row;
  while (end < rows.size() && rows[end].kind != RowKind::Equal)
    ++end;
  return Block{first, end, Range{old_positions[first], old_positions[end]},
               Range{new_positions[first], new_positions[end]}};
}

double Compare::position(Side side, double row) const {
  return read_table(side == Side::Old ? old_positions : new_positions, row);
}

double Compare::row_of_new(double line) const {
  if (new_positions.empty()) return line;
  const std::size_t last = new_positions.size() - 1;
  if (line < 0) return line;
  if (line >= static_cast<double>(new_positions[last])) {
    return static_cast<double>(last) + (line - static_cast<double>(new_positions[last]));
  }
  // The row that shows the line, plus the line's fraction; rows without a
  // line of this side carry the next line's number, so the row is the first
  // of that number that has a line.
  const std::size_t whole = static_cast<std::size_t>(std::floor(line));
  auto at = std::lower_bound(new_positions.begin(), new_positions.end() - 1, whole);
  std::size_t r = static_cast<std::size_t>(at - new_positions.begin());
  while (r < rows.size() && !rows[r].new_line)
    ++r;
  return static_cast<double>(r) + (line - static_cast<double>(whole));
}

BlockRevert Compare::revert(const Block& block, const editor::text::Rope& document) const {
  BlockRevert out;
  if (block.end_row >= rows.size() && block.first_row > 0) {
    // The line before the block is an equal one, so it ends in a line break
    // on both sides.
    const std::size_t new_from = document.line_to_char(block.new_lines.start);
    const std::size_t old_from = old_text.line_to_char(block.old_lines.start);
    out.start = new_from > 0 ? new_from - 1 : 0;
    out.end = document.len_chars();
    out.text = old_text.substr(old_from > 0 ? old_from - 1 : 0, old_text.len_chars());
    return out;
  }
  out.start = document.line_to_char(block.new_lines.start);
  out.end = document.line_to_char(block.new_lines.end);
  out.text = text_of_lines(old_text, block.old_lines);
  return out;
}

std::string Compare::title() const {
  switch (kind) {
    case CompareKind::Disk:
      return "Disk \u2194 Unsaved";
    case CompareKind::Head:
      return "HEAD \u2194 Working";
    case CompareKind::Revision:
      if (revision_label) return revision_label->first + " \u2194 Working";
      return "Commit \u2194 Working";
  }
  return {};
}

std::size_t Compare::total_rows(std::size_t new_line_count) const {
  const double n = static_cast<double>(rows.size());
  const double old_extra = static_cast<double>(old_text.len_lines()) - position(Side::Old, n);
  const double new_extra = static_cast<double>(new_line_count) - position(Side::New, n);
  const double extra = std::max({0.0, old_extra, new_extra});
  return rows.size() + static_cast<std::size_t>(extra);
}

double Compare::side_offset(Side side, double row_space, double row_height) const {
  if (row_space <= kRowTop) return row_space;
  const double row = (row_space - kRowTop) / row_height;
  return position(side, row) * row_height + kRowTop;
}

double Compare::row_space_of_new(double offset, double row_height) const {
  if (offset <= kRowTop) return offset;
  return row_of_new((offset - kRowTop) / row_height) * row_height + kRowTop;
}

}  // namespace vem::workbench::compare
