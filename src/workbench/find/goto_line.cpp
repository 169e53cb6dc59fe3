#include "workbench/find/goto_line.h"

#include <charconv>

namespace vem::workbench::find {
namespace {

std::string_view trim_goto_blanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return text;
}

// A one-based number of digits only.
std::optional<std::uint64_t> goto_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<GotoTarget> parse_goto_line(std::string_view text) {
  text = trim_goto_blanks(text);
  const std::size_t cut = text.find_first_of(":,");
  const std::string_view line_part = trim_goto_blanks(text.substr(0, cut));
  GotoTarget target;
  if (!line_part.empty()) {
    target.line = goto_number(line_part);
    if (!target.line) return std::nullopt;
  }
  if (cut != std::string_view::npos) {
    const std::string_view column_part = trim_goto_blanks(text.substr(cut + 1));
    target.column = goto_number(column_part);
    if (!target.column) return std::nullopt;
  }
  return target;
}

}  // namespace vem::workbench::find
