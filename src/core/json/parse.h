#pragma once

// Strict parsing of a JSON text. Refused: empty text, a byte-order mark, comments,
// trailing commas, anything but white space after the value, text that is not valid
// UTF-8, and nesting deeper than kMaxDepth. A key given twice in one object is not
// refused here: the object keeps the later value and remembers the key, and the
// record reader decides (see Object).

#include <cstddef>
#include <string_view>

#include "core/error/core_error.h"
#include "core/json/value.h"

namespace vem::core::json {

// Arrays and objects nested deeper than this make the text invalid.
inline constexpr std::size_t kMaxDepth = 128;

// The tree of the text, or CoreError::Other whose text says what is wrong and where.
Result<Value> parse(std::string_view text);

}  // namespace vem::core::json
