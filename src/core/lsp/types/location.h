#pragma once

// Places in documents as language servers name them, and the readers that
// pull them out of answers. Every reader of this folder is a pure function of
// parsed JSON and reports nothing: a piece it cannot read is replaced by a
// fixed default or left out, as each reader states.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/value.h"

namespace vem::core::lsp::types {

// A line and a column, the column in the server's position encoding.
struct Position {
  std::uint32_t line = 0;
  std::uint32_t character = 0;
  friend bool operator==(const Position&, const Position&) = default;
};

struct Range {
  Position start;
  Position end;
  friend bool operator==(const Range&, const Range&) = default;
};

// A document URI exactly as the server wrote it, and a range in it.
struct Location {
  std::string uri;
  Range range;
  friend bool operator==(const Location&, const Location&) = default;
};

// Most severe first: the order in which diagnostics sort.
enum class Severity : std::uint8_t { Error = 0, Warning = 1, Information = 2, Hint = 3 };

json::Value to_json(const Position& position);
json::Value to_json(const Range& range);

// The generic readers: every field required, each number an integer that fits
// 32 bits; other keys are ignored.
std::optional<Position> read_position(const json::Value& value);
std::optional<Range> read_range(const json::Value& value);

// The range under `key` of an object, or the zero range when there is none
// or it cannot be read. Start and end are not compared.
Range range(const json::Value& value, std::string_view key);

// A range object whose end is not before its start, or nothing.
std::optional<Range> strict_range(const json::Value& value);

// The places of a definition-like answer: a location, a location link, or a
// list of them; what cannot be read is left out.
std::vector<Location> locations(const json::Value& result);

}  // namespace vem::core::lsp::types
