#include "editor/diff/tokens.h"

#include <functional>
#include <limits>

#include "editor/diff/utf8.h"

namespace vem::editor::diff {

std::vector<std::string_view> line_tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\n' || text[i] == '\r') {
      tokens.push_back(text.substr(start, i + 1 - start));
      start = i + 1;
    }
  }
  if (start < text.size()) tokens.push_back(text.substr(start));
  return tokens;
}

std::vector<std::string_view> word_tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  bool run_is_space = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t size = char_size_at(text, i);
    const bool space = is_white_space(text, i, size);
    if (i > start && space != run_is_space) {
      tokens.push_back(text.substr(start, i - start));
      start = i;
    }
    run_is_space = space;
    i += size;
  }
  if (start < text.size()) tokens.push_back(text.substr(start));
  return tokens;
}

TokenIds intern_tokens(std::span<const std::string_view> old_tokens,
                       std::span<const std::string_view> new_tokens) {
  // Open addressing with linear probing, kept at most half full: a diff
  // interns every line of two files, and a node-based map spends most of
  // that time allocating.
  constexpr TokenId kEmpty = std::numeric_limits<TokenId>::max();
  std::size_t capacity = 16;
  while (capacity < 2 * (old_tokens.size() + new_tokens.size()))
    capacity *= 2;
  std::vector<TokenId> slots(capacity, kEmpty);
  std::vector<std::string_view> distinct;
  std::vector<std::size_t> hashes;
  distinct.reserve(old_tokens.size() + new_tokens.size());
  hashes.reserve(old_tokens.size() + new_tokens.size());
  const auto id_of = [&](std::string_view token) {
    const std::size_t hash = std::hash<std::string_view>{}(token);
    for (std::size_t slot = hash & (capacity - 1);; slot = (slot + 1) & (capacity - 1)) {
      const TokenId id = slots[slot];
      if (id == kEmpty) {
        slots[slot] = static_cast<TokenId>(distinct.size());
        distinct.push_back(token);
        hashes.push_back(hash);
        return slots[slot];
      }
      if (hashes[id] == hash && distinct[id] == token) return id;
    }
  };
  TokenIds result;
  result.old_ids.reserve(old_tokens.size());
  result.new_ids.reserve(new_tokens.size());
  for (const std::string_view token : old_tokens)
    result.old_ids.push_back(id_of(token));
  for (const std::string_view token : new_tokens)
    result.new_ids.push_back(id_of(token));
  return result;
}

}  // namespace vem::editor::diff
