#include "core/unicode/properties.h"

#include <unicode/uchar.h>

namespace vem::core::unicode {
namespace {

// ICU takes signed code points; anything beyond the code space has no property.
UChar32 code_point(char32_t c) {
  return c <= 0x10FFFF ? static_cast<UChar32>(c) : -1;
}

}  // namespace

bool is_white_space(char32_t c) {
  return u_hasBinaryProperty(code_point(c), UCHAR_WHITE_SPACE);
}

bool is_alphabetic(char32_t c) {
  return u_hasBinaryProperty(code_point(c), UCHAR_ALPHABETIC);
}

bool is_uppercase_letter(char32_t c) {
  return c <= 0x10FFFF && u_charType(code_point(c)) == U_UPPERCASE_LETTER;
}

bool is_lowercase_letter(char32_t c) {
  return c <= 0x10FFFF && u_charType(code_point(c)) == U_LOWERCASE_LETTER;
}

bool is_numeric(char32_t c) {
  if (c > 0x10FFFF) return false;
  switch (u_charType(code_point(c))) {
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
      return true;
    default:
      return false;
  }
}

bool is_word_char(char32_t c) {
  return c == U'_' || is_alphabetic(c) || is_numeric(c);
}

bool is_control_char(char32_t c) {
  return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

}  // namespace vem::core::unicode
