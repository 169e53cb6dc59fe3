#pragma once

// Cutting texts into the tokens that the diff compares, and turning tokens
// into integer ids so that the diff compares integers instead of strings.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vem::editor::diff {

using TokenId = std::uint32_t;

// Lines with their terminators: cut after every "\n", "\r\n" or lone "\r";
// a last line without a terminator is a token too.
std::vector<std::string_view> line_tokens(std::string_view text);

// Maximal runs of white-space chars and maximal runs of other chars.
std::vector<std::string_view> word_tokens(std::string_view text);

struct TokenIds {
  std::vector<TokenId> old_ids;
  std::vector<TokenId> new_ids;
};

// Equal tokens of either side get equal ids, different tokens different ids.
TokenIds intern_tokens(std::span<const std::string_view> old_tokens,
                       std::span<const std::string_view> new_tokens);

}  // namespace vem::editor::diff
