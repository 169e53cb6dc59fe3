#pragma once

#include "editor/text/char_class.h"

namespace vem::editor::complete {

// A char that belongs to a completion word.
inline bool is_completion_char(char32_t c) {
  return c == U'$' || text::char_class(c) == text::CharClass::Word;
}

}  // namespace vem::editor::complete
