#include "core/search/case_sensitive.h"

#include <optional>

#include <unicode/uchar.h>

#include "core/unicode/utf8.h"

namespace vem::core::search {
namespace {

bool is_upper(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z';
  return u_isUUppercase(static_cast<UChar32>(c)) != 0;
}

}  // namespace

bool case_sensitive(std::string_view pattern, CaseMode mode) {
  if (mode == CaseMode::Sensitive) return true;
  if (mode == CaseMode::Insensitive || pattern.empty()) return false;

  std::size_t at = 0;
  const auto next = [&]() -> std::optional<char32_t> {
    if (at >= pattern.size()) return std::nullopt;
    const unicode::DecodedScalar scalar = unicode::decode_utf8(pattern, at);
    at += scalar.length;
    return scalar.scalar;
  };
  while (auto c = next()) {
    if (*c != U'\\') {
      if (is_upper(*c)) return true;
      continue;
    }
    const auto escaped = next();
    if (!escaped) break;
    if (*escaped != U'p' && *escaped != U'P') continue;
    // A Unicode class: its name is no letter of the search text either.
    if (at < pattern.size() && pattern[at] == '{') {
      const std::size_t close = pattern.find('}', at);
      at = close == std::string_view::npos ? at + 1 : close + 1;
    } else {
      next();
    }
  }
  return false;
}

}  // namespace vem::core::search
