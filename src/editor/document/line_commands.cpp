#include <algorithm>

#include "core/unicode/utf8.h"
#include "editor/document/document.h"
#include "editor/text/lines.h"

namespace vem::editor::document {

using history::Change;
using selection::Range;
using selection::Selection;

namespace {

// The index of the block that holds the line.
std::size_t block_of(const std::vector<LineBlock>& blocks, std::size_t line) {
  const auto after =
      std::upper_bound(blocks.begin(), blocks.end(), line,
                       [](std::size_t l, const LineBlock& b) { return l < b.first; });
  return static_cast<std::size_t>(after - blocks.begin()) - 1;
}

Range shifted(const Range& r, std::int64_t by) {
  const auto move = [by](std::size_t p) {
    return static_cast<std::size_t>(static_cast<std::int64_t>(p) + by);
  };
  return Range{r.goal, move(r.anchor), move(r.head)};
}

}  // namespace

std::vector<LineBlock> Document::line_blocks() const {
  std::vector<LineBlock> blocks;
  for (const std::size_t line : touched_lines()) {
    if (!blocks.empty() && blocks.back().last + 1 == line) {
      blocks.back().last = line;
    } else {
      blocks.push_back({line, line});
    }
  }
  return blocks;
}

void Document::copy_lines(bool up) {
  const std::vector<LineBlock> blocks = line_blocks();
  if (blocks.empty()) return;
  std::vector<Change> changes;
  std::vector<std::int64_t> lengths;  // chars inserted per block
  for (const LineBlock& b : blocks) {
    const std::size_t start = text.line_to_char(b.first);
    std::string copy = text.substr(start, text::line_end(text, b.last)) + '\n';
    lengths.push_back(static_cast<std::int64_t>(core::unicode::scalar_count(copy)));
    changes.push_back({start, "", std::move(copy)});
  }
  // Copies land above the copied lines; ranges follow the copies above them
  // and, going down, their own block's copy as well.
  std::vector<Range> placed;
  for (const Range& r : selection.ranges()) {
    const std::size_t own = block_of(blocks, text.char_to_line(r.start()));
    std::int64_t by = 0;
    for (std::size_t i = 0; i < own; ++i)
      by += lengths[i];
    if (!up) by += lengths[own];
    placed.push_back(shifted(r, by));
  }
  std::reverse(changes.begin(), changes.end());
  apply_placed(std::move(changes), Selection(std::move(placed), selection.primary_index()));
}

void Document::move_lines(bool up) {
  const std::vector<LineBlock> blocks = line_blocks();
  const std::size_t last_line = len_lines() - 1;
  std::vector<Change> changes;
  std::vector<std::int64_t> shifts(blocks.size(), 0);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const LineBlock& b = blocks[i];
    if (up ? b.first == 0 : b.last == last_line) continue;
    const std::size_t start = text.line_to_char(b.first);
    const std::string block = text.substr(start, text::line_end(text, b.last));
    // The neighbour swaps places with the block; the line break that ends
    // the region stays, so a last line keeps lacking one.
    const std::size_t other = up ? b.first - 1 : b.last + 1;
    const std::string neighbour = line_text(other);
    const auto step = static_cast<std::int64_t>(core::unicode::scalar_count(neighbour) + 1);
    if (up) {
      const std::size_t from = text.line_to_char(other);
      changes.push_back(
          {from, text.substr(from, text::line_end(text, b.last)), block + '\n' + neighbour});
      shifts[i] = -step;
    } else {
      changes.push_back(
          {start, text.substr(start, text::line_end(text, other)), neighbour + '\n' + block});
      shifts[i] = step;
    }
  }
  if (changes.empty()) return;
  std::vector<Range> placed;
  for (const Range& r : selection.ranges())
    placed.push_back(shifted(r, shifts[block_of(blocks, text.char_to_line(r.start()))]));
  std::reverse(changes.begin(), changes.end());
  apply_placed(std::move(changes), Selection(std::move(placed), selection.primary_index()));
}

void Document::insert_line_above() {
  std::vector<Change> changes;
  std::vector<Range> placed;
  std::size_t inserted = 0;
  std::optional<std::size_t> previous;
  for (const Range& r : selection.ranges()) {
    const std::size_t line = text.char_to_line(r.head);
    if (line == previous) continue;
    previous = line;
    const std::string content = line_text(line);
    const std::string indentation =
        content.substr(0, std::min(content.find_first_not_of(" \t"), content.size()));
    const std::size_t start = text.line_to_char(line);
    placed.push_back(Range::cursor(start + inserted + indentation.size()));
    inserted += indentation.size() + 1;
    changes.push_back({start, "", indentation + '\n'});
  }
  std::reverse(changes.begin(), changes.end());
  const std::size_t primary = placed.size() - 1;
  apply_placed(std::move(changes), Selection(std::move(placed), primary));
}

void Document::insert_line_below() {
  Selection original = selection;
  std::vector<Range> ends;
  for (const Range& r : selection.ranges())
    ends.push_back(Range::cursor(text::line_end(text, text.char_to_line(r.head))));
  selection = Selection(std::move(ends), original.primary_index());
  insert_newline();
  // Undo puts the cursors back where they were, not at the line ends the
  // command moved them to on its way.
  history.undo.back().before = std::move(original);
}

}  // namespace vem::editor::document
