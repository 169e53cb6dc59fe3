#pragma once

// The go-to-line prompt's text: a line number, optionally followed by a
// colon or a comma and a column number, both one-based. Surrounding blanks
// are ignored; an empty line part keeps the current line.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vem::workbench::find {

struct GotoTarget {
  std::optional<std::uint64_t> line;    // one-based; none keeps the current line
  std::optional<std::uint64_t> column;  // one-based; none is the line's start
  friend bool operator==(const GotoTarget&, const GotoTarget&) = default;
};

// None when a part is 0, holds anything but digits, or does not fit.
std::optional<GotoTarget> parse_goto_line(std::string_view text);

}  // namespace vem::workbench::find
