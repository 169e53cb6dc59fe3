#pragma once

// One line of `rg --json` output as the search reads it. Each line is a JSON
// object with "type" (one of five kinds) and "data" (the record of that
// kind); keys the search does not use are ignored, and a repeated key of a
// record makes the line unusable.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vem::core::search::rg {

// A text value: ripgrep writes valid UTF-8 as "text" and anything else as
// base64 "bytes".
struct Data {
  std::optional<std::string> text;
  std::optional<std::string> bytes;

  struct Decoded {
    std::string bytes;
    bool exact = true;  // the bytes are valid UTF-8
  };
  // "text" when present, else the decoded "bytes" (standard alphabet,
  // canonical "=" padding, no set trailing bits); nothing when neither is
  // present or "bytes" does not decode.
  std::optional<Decoded> decode() const;
};

struct Submatch {
  std::uint64_t start = 0;  // byte offsets into the line, end exclusive
  std::uint64_t end = 0;
};

struct BeginData {
  Data path;
};

struct MatchData {
  Data path;
  Data lines;  // the matching line, line end included
  std::optional<std::uint64_t> line_number;
  std::vector<Submatch> submatches;
};

struct EndData {
  Data path;
  std::optional<std::uint64_t> binary_offset;  // set: ripgrep found the file binary
};

struct Context {};
struct Summary {};

using Message = std::variant<BeginData, MatchData, EndData, Context, Summary>;

// The message of one output line (without its line feed); nothing when the
// line cannot be used.
std::optional<Message> parse_message(std::string_view line);

}  // namespace vem::core::search::rg
