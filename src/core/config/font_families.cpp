#include "core/config/font_families.h"

#include <algorithm>
#include <array>

#include "core/unicode/trim.h"

namespace vem::core::config::settings {
namespace {

std::vector<std::string_view> split_commas(std::string_view text) {
  std::vector<std::string_view> pieces;
  while (true) {
    const std::size_t comma = text.find(',');
    pieces.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return pieces;
    text.remove_prefix(comma + 1);
  }
}

bool is_quote(char c) {
  return c == '\'' || c == '"';
}

}  // namespace

std::vector<std::string> parse_font_families(std::string_view text) {
  std::vector<std::string> names;
  for (std::string_view piece : split_commas(text)) {
    piece = unicode::trim_white_space(piece);
    while (!piece.empty() && is_quote(piece.front()))
      piece.remove_prefix(1);
    while (!piece.empty() && is_quote(piece.back()))
      piece.remove_suffix(1);
    piece = unicode::trim_white_space(piece);
    if (!piece.empty()) names.emplace_back(piece);
  }
  return names;
}

bool is_bundled_family(std::string_view name) {
  static constexpr std::array<std::string_view, 7> kBundled = {
      "serif",        "sans-serif",     "monospace",         "system-ui",
      "ui-monospace", "jetbrains mono", "jetbrains mono nl",
  };
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return std::find(kBundled.begin(), kBundled.end(), lower) != kBundled.end();
}

std::vector<std::string> system_candidates(std::string_view text) {
  std::vector<std::string> names = parse_font_families(text);
  const auto bundled = std::find_if(
      names.begin(), names.end(), [](const std::string& name) { return is_bundled_family(name); });
  names.erase(bundled, names.end());
  return names;
}

std::vector<std::string> parse_names(std::string_view text) {
  std::vector<std::string> names;
  for (std::string_view piece : split_commas(text)) {
    piece = unicode::trim_white_space(piece);
    if (piece.empty()) continue;
    if (std::find(names.begin(), names.end(), piece) == names.end()) names.emplace_back(piece);
  }
  return names;
}

}  // namespace vem::core::config::settings
