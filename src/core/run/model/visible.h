#pragma once

// What every configuration text shown to the user passes through, so that a
// repository cannot hide or reorder what the user reads in a dialog: control
// characters and invisible formatting characters (bidirectional overrides and
// isolates, zero-width characters, variation selectors, tag characters and
// the byte order mark) are written as "\u{...}" escapes.

#include <string>
#include <string_view>

namespace vem::core::run::model {

// U+0000 to U+001F and U+007F to U+009F.
bool is_control(char32_t c);
// U+00AD, U+061C, U+180E, U+200B to U+200F, U+202A to U+202E, U+2060 to
// U+2064, U+2066 to U+2069, U+FE00 to U+FE0F, U+FEFF, U+E0000 to U+E007F and
// U+E0100 to U+E01EF.
bool is_invisible_format(char32_t c);

// Every control and invisible formatting character replaced by "\u{" with
// its code point in lower-case hexadecimal and "}"; bytes that are no UTF-8
// become U+FFFD. Nothing is trimmed or cut.
std::string visible(std::string_view text);

}  // namespace vem::core::run::model
