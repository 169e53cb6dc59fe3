#pragma once

// JSON text from a tree. Pretty text has one member or element per line, two spaces
// of indentation per level, `"key": value`, [] and {} for empty containers and
// non-ASCII characters as UTF-8 — the layout of nlohmann-json's dump(2). Compact
// text is the same on one line without blanks. Members are written in the order the
// object holds them (see Object); numbers in the shortest form that reads back the
// same, a non-finite float as null.

#include <cstdint>
#include <string>

#include "core/error/core_error.h"
#include "core/json/value.h"

namespace vem::core::json {

enum class Layout : std::uint8_t { Pretty, Compact };

struct WriteOptions {
  Layout layout = Layout::Pretty;
  // Per-user files end at the closing brace; project files end with one line feed.
  bool final_newline = false;
};

// The text of `value`, or CoreError::Other when a key or text is not valid UTF-8;
// the message says where.
Result<std::string> write(const Value& value, WriteOptions options = {});

// The text of any value to_value() accepts, such as a record.
template <typename T>
requires(!std::same_as<T, Value>) Result<std::string> write(const T& value,
                                                            WriteOptions options = {}) {
  return write(to_value(value), options);
}

}  // namespace vem::core::json
