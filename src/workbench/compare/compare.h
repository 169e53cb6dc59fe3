#pragma once

// A comparison of an open document with an older text of its file (the file
// on disk, the committed version, or the file at a revision): the two sides
// aligned row by row, each side's change marks and changed words, and the
// tables that map a row position to a line position on either side, which
// keep the two sides of the compare view level while they scroll.
//
// It is built on a worker, lives on the open document, and follows the
// document's edits through refresh() on the UI thread. Lines are those of the
// texts broken at "\n" only, numbered from 0; every char position is a count
// of Unicode scalar values.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/diff/diff.h"
#include "editor/syntax/language.h"
#include "editor/syntax/ts/syntax.h"
#include "editor/text/rope.h"

namespace vem::workbench::compare {

using Clock = std::chrono::steady_clock;
using editor::diff::Range;

enum class CompareKind : std::uint8_t { Disk = 0, Head = 1, Revision = 2 };

enum class RowKind : std::uint8_t { Equal = 0, Deleted = 1, Inserted = 2, Modified = 3 };

// One row of the alignment. A modified row pairs lines of a replaced block;
// either side may be missing when the block's halves differ in length.
struct DiffRow {
  std::optional<std::size_t> old_line;
  std::optional<std::size_t> new_line;
  RowKind kind = RowKind::Equal;
  friend bool operator==(const DiffRow&, const DiffRow&) = default;
};

// The marks of one side.
struct SideMarks {
  std::vector<std::uint8_t> changed;  // per line: non-zero when the line changed
  // Lines before which the other side has lines this side lacks; the line
  // count stands for the place after the last line. Sorted.
  std::vector<std::size_t> gaps;
  // Per line, the changed char ranges within the line, in order.
  std::vector<std::vector<Range>> words;

  bool is_changed(std::size_t line) const { return line < changed.size() && changed[line] != 0; }
  bool is_gap(std::size_t line) const;
  const std::vector<Range>& words_of(std::size_t line) const;
};

enum class Side : std::uint8_t { Old, New };

// A change block: rows [first_row, end_row) and the lines each side has there.
struct Block {
  std::size_t first_row = 0;
  std::size_t end_row = 0;
  Range old_lines;
  Range new_lines;
  friend bool operator==(const Block&, const Block&) = default;
};

// Replace the document's chars [start, end) by `text` to put a block back.
struct BlockRevert {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string text;
  friend bool operator==(const BlockRevert&, const BlockRevert&) = default;
};

// The time the line comparison of a background build may take.
inline constexpr Clock::duration kBuildBudget = std::chrono::milliseconds(500);
// Old texts above this size get no syntax tree.
inline constexpr std::size_t kOldSyntaxLimit = 1 << 20;

class Compare {
 public:
  // Compares `old_text` ("\r\n" becomes "\n") with the document's text at
  // `version`. `language` gives the old side its syntax tree.
  static Compare build(CompareKind kind, std::string_view old_text,
                       const editor::text::Rope& document, std::uint64_t version,
                       std::optional<editor::syntax::Language> language,
                       Clock::duration budget = kBuildBudget);

  // Recomputes everything for the document's text when `version` is not the
  // one the rows belong to; true when it did.
  bool refresh(const editor::text::Rope& document, std::uint64_t version, Clock::duration budget);

  // The start row of the next change block after `row` (forwards, wrapping
  // to the first) or of the last one before it (backwards, wrapping to the
  // last); none without changes.
  std::optional<std::size_t> next_change(std::size_t row, bool forward) const;
  // The block that starts at or contains the row; none on an equal row.
  std::optional<Block> block_at(std::size_t row) const;
  // The side's position table read at a fractional row: the fractional line.
  double position(Side side, double row) const;
  // The inverse of the new side's table: the fractional row of a fractional
  // line of the document.
  double row_of_new(double line) const;
  // The document's char range of the block's new lines and the old text of
  // its old lines; a block that runs to the end of the rows takes the line
  // break before it on both sides, so that a last line without a break is
  // put back exactly.
  BlockRevert revert(const Block& block, const editor::text::Rope& document) const;
  // "Disk ↔ Unsaved", "HEAD ↔ Working", "{} ↔ Working" or "Commit ↔ Working".
  std::string title() const;
  // The rows the view scrolls over: the rows, plus the lines either side has
  // past its table's end (its last empty line).
  std::size_t total_rows(std::size_t new_line_count) const;

  // ---- scroll offsets in points, row r starting at r × row_height + top ----
  // The offset of a side for an offset in row space.
  double side_offset(Side side, double row_space, double row_height) const;
  // The row-space offset for an offset of the document side.
  double row_space_of_new(double offset, double row_height) const;

  std::vector<DiffRow> rows;
  SideMarks old_marks;
  SideMarks new_marks;
  std::vector<std::size_t> old_positions;  // rows + 1 entries
  std::vector<std::size_t> new_positions;
  std::optional<std::pair<std::string, std::string>> revision_label;
  std::optional<editor::syntax::ts::Syntax> old_syntax;
  editor::text::Rope old_text;
  std::uint64_t version = 0;
  std::size_t change_count = 0;
  CompareKind kind = CompareKind::Disk;
  // Counts the recomputations, so that each view sees every refresh once.
  std::uint64_t refreshes = 0;

 private:
  void compute(const std::string& document, Clock::duration budget);

  std::string old_plain_;  // old_text as one string
};

// The top padding of a compare view's rows, the code editor's own.
inline constexpr double kRowTop = 4.0;

}  // namespace vem::workbench::compare
