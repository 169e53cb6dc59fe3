#include "editor/diff/tokens.h"

#include <unordered_map>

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
  std::unordered_map<std::string_view, TokenId> ids;
  ids.reserve(old_tokens.size() + new_tokens.size());
  const auto id_of = [&ids](std::string_view token) {
    return ids.try_emplace(token, static_cast<TokenId>(ids.size())).first->second;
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
