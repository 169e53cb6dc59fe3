#pragma once

// Display columns of one line in a monospaced grid: a tab reaches the next
// tab stop, wide chars take two columns and zero-width chars none. Lines
// are walked grapheme by grapheme and stop at a "\n"; char offsets count
// from the line's start.

#include <cstddef>
#include <string_view>
#include <vector>

namespace vem::editor::display {

// Columns taken by one grapheme that starts at the column; a tab width of 0
// counts as 1.
std::size_t grapheme_width(std::string_view grapheme, std::size_t column, std::size_t tab_width);

// The column at which the char offset is drawn; an offset inside a grapheme
// counts the whole grapheme.
std::size_t col_of(std::string_view line, std::size_t char_offset, std::size_t tab_width);

// The char offset that a column designates. With nearest, a column in the
// right half of a grapheme gives the offset after it.
std::size_t char_at_col(std::string_view line, std::size_t column, std::size_t tab_width,
                        bool nearest);

// Where each row of the line starts, as char offsets, when it is soft-wrapped
// at `row_width` columns: never empty, the first start is 0, and a row width
// of 0 means no wrapping. Rows break after the last white space that fits,
// so trailing blanks stay on the upper row; a word longer than a row breaks
// before the grapheme that overflows, and a grapheme wider than a whole row
// keeps a row to itself. Tab stops count from the line's start.
std::vector<std::size_t> wrap_line(std::string_view line, std::size_t row_width,
                                   std::size_t tab_width);

}  // namespace vem::editor::display
