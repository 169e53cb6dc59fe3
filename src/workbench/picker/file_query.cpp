#include "workbench/picker/file_query.h"

#include <charconv>

#include "core/unicode/case_mapping.h"
#include "core/unicode/trim.h"
#include "workbench/app/commands/palette/palette_rank.h"

namespace vem::workbench::picker {
namespace {

std::string_view without_trailing_colon(std::string_view text) {
  if (text.ends_with(':')) text.remove_suffix(1);
  return text;
}

// The number after the last ":" of the text, when that part is only ASCII
// digits and fits 32 bits, with the text before that ":".
std::optional<std::pair<std::uint32_t, std::string_view>> last_number(std::string_view text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view digits = text.substr(colon + 1);
  if (digits.empty()) return std::nullopt;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return std::pair{value, text.substr(0, colon)};
}

std::optional<std::uint32_t> present(std::uint32_t value) {
  return value == 0 ? std::nullopt : std::optional<std::uint32_t>(value);
}

}  // namespace

FileQuery FileQuery::parse(std::string_view typed) {
  const std::string_view text = core::unicode::trim_white_space(typed);
  FileQuery query;
  std::string_view rest = text;
  std::optional<std::uint32_t> line;
  std::optional<std::uint32_t> column;
  bool taken = false;
  if (auto last = last_number(without_trailing_colon(text))) {
    taken = true;
    rest = last->second;
    line = last->first;
    if (auto before = last_number(without_trailing_colon(rest))) {
      column = line;
      line = before->first;
      rest = before->second;
    }
  }
  if (taken && core::unicode::trim_white_space(rest).empty()) {
    rest = text;
    taken = false;
    line.reset();
    column.reset();
  }
  if (!taken && text.size() >= 2 && text.ends_with(':')) rest = text.substr(0, text.size() - 1);
  if (line) query.line = present(*line);
  if (column) query.column = present(*column);
  for (std::string word : palette::words_of(rest)) {
    for (char& c : word) {
      if (c == '\\') c = '/';
    }
    query.words.push_back(core::unicode::to_lower(word));
  }
  return query;
}

}  // namespace vem::workbench::picker
