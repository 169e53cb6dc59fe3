#pragma once

// A plain-string reference for the rope: every position conversion computed
// by brute force, to compare the rope's answers with.

#include <cstddef>
#include <string>
#include <vector>

namespace vem::editor::text {

struct TextModel {
  explicit TextModel(std::string text);

  std::string text;
  std::vector<std::size_t> byte_of;     // per char index, plus one entry for the end
  std::vector<std::size_t> utf16_of;    // per char index, plus the end
  std::vector<std::size_t> line_of;     // per char index, plus the end
  std::vector<std::size_t> line_start;  // char index of each line's start
  std::vector<char32_t> chars;

  std::size_t len_chars() const { return chars.size(); }
};

// A random UTF-8 text drawn from a mix of ASCII, "\n", "\r", two-, three- and
// four-byte chars, and combining marks.
std::string random_text(unsigned seed_value, std::size_t chars);

}  // namespace vem::editor::text
