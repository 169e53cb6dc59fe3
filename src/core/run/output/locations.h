#pragma once

// Finding file locations such as src/main.rs:10:5 in one line of output, so
// the Run tool window can draw them as links. Pure functions over one line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vem::core::run::output {

struct OutputLocation {
  std::string path;
  std::uint32_t line = 0;
  std::optional<std::uint32_t> column;
  // Byte offsets into the line: from the path's first character to just after
  // the position suffix.
  std::size_t start = 0;
  std::size_t end = 0;
  friend bool operator==(const OutputLocation&, const OutputLocation&) = default;
};

struct LineCol {
  std::size_t consumed = 0;
  std::uint32_t line = 0;
  std::optional<std::uint32_t> column;
  friend bool operator==(const LineCol&, const LineCol&) = default;
};

// A position suffix at the start of the text: ":L:C", ":L", "(L)", "(L, C)"
// and ":(L)" / ":(L, C)"; numbers are 1 to 9 digits.
std::optional<LineCol> parse_line_col(std::string_view text);

// At most limit locations, in order of position.
std::vector<OutputLocation> locations(std::string_view line, std::size_t limit);

}  // namespace vem::core::run::output
