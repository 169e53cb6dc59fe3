#pragma once

// Character classes by Unicode properties. Values that are no scalar have
// none of the properties.

namespace vem::core::unicode {

// The Unicode White_Space property: space, tab, "\n", U+000B to U+000D,
// U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F,
// U+3000.
bool is_white_space(char32_t c);

// The Unicode Alphabetic property.
bool is_alphabetic(char32_t c);

// A numeric general category: Nd, Nl or No.
bool is_numeric(char32_t c);

// An uppercase letter (general category Lu) and a lowercase one (Ll).
bool is_uppercase_letter(char32_t c);
bool is_lowercase_letter(char32_t c);

// A char that can be part of a word: alphabetic, numeric, or "_".
bool is_word_char(char32_t c);

// A C0 or C1 control char: U+0000 to U+001F or U+007F to U+009F.
bool is_control_char(char32_t c);

}  // namespace vem::core::unicode
