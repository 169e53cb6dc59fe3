#include "editor/text/char_class.h"

#include <unicode/uchar.h>

namespace vem::editor::text {

bool is_white_space(char32_t c) {
  if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
  if (c < 0x85) return false;
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

CharClass char_class(char32_t c) {
  if (c == U'\n') return CharClass::Newline;
  if (is_white_space(c)) return CharClass::Blank;
  if (c < 0x80) {
    const bool word = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
                      (c >= U'0' && c <= U'9') || c == U'_';
    return word ? CharClass::Word : CharClass::Other;
  }
  const auto u = static_cast<UChar32>(c);
  if (u_hasBinaryProperty(u, UCHAR_ALPHABETIC)) return CharClass::Word;
  switch (u_charType(u)) {
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
      return CharClass::Word;
    default:
      return CharClass::Other;
  }
}

}  // namespace vem::editor::text
