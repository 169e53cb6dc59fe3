#pragma once

// The error a save reports when the document holds a character its encoding
// cannot store, e.g. "Windows-1252 cannot represent the character '≠' (U+2260)".

#include <string>

#include "core/encoding/text_encoding.h"
#include "core/error/core_error.h"

namespace vem::core::encoding {

// A CoreError::Message naming the encoding's label, the character between
// single quotes (escaped when it would not show: controls, format and
// separator characters, unassigned and private-use code points, combining
// marks) and its code point as U+ and at least four upper-case hex digits.
CoreError unencodable_error(const EncodeError& error);

// The character between single quotes as the error above shows it.
std::string quoted_character(char32_t character);

}  // namespace vem::core::encoding
