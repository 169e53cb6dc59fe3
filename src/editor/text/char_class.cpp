#include "editor/text/char_class.h"

#include "core/unicode/properties.h"

namespace vem::editor::text {

CharClass char_class(char32_t c) {
  if (c == U'\n') return CharClass::Newline;
  // Word steps classify every char they pass; most are ASCII.
  if (c < 0x80) {
    if (c == U' ' || (c >= U'\t' && c <= U'\r')) return CharClass::Blank;
    const bool word = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
                      (c >= U'0' && c <= U'9') || c == U'_';
    return word ? CharClass::Word : CharClass::Other;
  }
  if (core::unicode::is_white_space(c)) return CharClass::Blank;
  return core::unicode::is_word_char(c) ? CharClass::Word : CharClass::Other;
}

}  // namespace vem::editor::text
