#pragma once

// Small readers shared by the git output parsers: numbers as git prints them,
// commit ids, and the lossy decoding every parser applies to git's bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vem::core::git {

// The text as UTF-8 with U+FFFD for ill-formed bytes, then trimmed of white
// space at both ends.
std::string lossy_trimmed(std::string_view bytes);

// The bytes without ASCII white space at both ends, not decoded: for paths
// git prints, which name files byte for byte whether they are UTF-8 or not.
std::string_view trim_ascii_space(std::string_view bytes);

// A signed decimal number with an optional leading "+" or "-"; none for an
// empty text, a lone sign, other characters or an overflow.
std::optional<std::int64_t> parse_i64(std::string_view text);
// An unsigned decimal number with an optional leading "+".
std::optional<std::uint64_t> parse_u64(std::string_view text);
std::optional<std::uint32_t> parse_u32(std::string_view text);

// Exactly 40 or 64 hexadecimal digits of either case.
bool is_commit_id(std::string_view text);

// Every piece between NUL bytes, empty pieces included; no piece after a
// final NUL.
std::vector<std::string_view> split_nul(std::string_view bytes);

// Every piece between separators, as many as there are separators plus one
// (an empty text gives one empty piece).
std::vector<std::string_view> split_all(std::string_view text, char separator);

// The text split at "\n", a "\r" before it dropped; no line after a final
// line feed.
std::vector<std::string_view> split_lines(std::string_view text);

// The text without the line feeds at its start.
std::string_view drop_leading_newlines(std::string_view text);

bool starts_with(std::string_view text, std::string_view prefix);

}  // namespace vem::core::git
