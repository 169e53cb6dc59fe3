#pragma once

// The character classes that define words for motions, deletion, double-click
// selection and completion: a word is a maximal run of chars of one class.

#include <cstdint>

namespace vem::editor::text {

enum class CharClass : std::uint8_t {
  Blank = 0,    // White_Space except "\n"
  Newline = 1,  // "\n" only
  Word = 2,     // Alphabetic, numeric (Nd, Nl, No) and "_"
  Other = 3,    // punctuation, symbols, control chars
};

CharClass char_class(char32_t c);

}  // namespace vem::editor::text
