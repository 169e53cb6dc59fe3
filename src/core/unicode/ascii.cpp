#include "core/unicode/ascii.h"

#include <limits>

namespace vem::core::unicode {

std::string_view trim_ascii_space(std::string_view bytes) {
  constexpr std::string_view kSpace = " \t\n\r\v\f";
  const auto start = bytes.find_first_not_of(kSpace);
  if (start == std::string_view::npos) return {};
  const auto end = bytes.find_last_not_of(kSpace);
  return bytes.substr(start, end - start + 1);
}

std::optional<std::uint64_t> parse_decimal_u64(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace vem::core::unicode
