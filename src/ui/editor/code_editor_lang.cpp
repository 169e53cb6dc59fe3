#include "ui/editor/code_editor_lang.h"

#include <algorithm>
#include <cctype>

#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"

namespace vem::ui::editor {
namespace {

bool is_hint_word_char(char32_t c) {
  return c == '_' || c == '$' || core::unicode::is_alphabetic(c) || core::unicode::is_numeric(c) ||
         (c < 0x80 && std::isalnum(static_cast<int>(c)) != 0);
}

std::string_view trim_blank(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return text;
}

}  // namespace

std::pair<std::size_t, std::size_t> hints_in(const std::vector<InlayHint>& hints,
                                             std::uint64_t first, std::uint64_t last) {
  const auto lo = std::partition_point(hints.begin(), hints.end(),
                                       [&](const InlayHint& h) { return h.pos < first; });
  const auto hi =
      std::partition_point(lo, hints.end(), [&](const InlayHint& h) { return h.pos <= last; });
  return {static_cast<std::size_t>(lo - hints.begin()),
          static_cast<std::size_t>(hi - hints.begin())};
}

std::pair<std::size_t, std::size_t> lenses_in(const std::vector<CodeLens>& lenses,
                                              std::uint64_t first, std::uint64_t last) {
  const auto lo = std::partition_point(lenses.begin(), lenses.end(),
                                       [&](const CodeLens& l) { return l.pos < first; });
  const auto hi =
      std::partition_point(lo, lenses.end(), [&](const CodeLens& l) { return l.pos <= last; });
  return {static_cast<std::size_t>(lo - lenses.begin()),
          static_cast<std::size_t>(hi - lenses.begin())};
}

std::vector<const LangDiagnostic*> diagnostics_at(const std::vector<LangDiagnostic>& diagnostics,
                                                  std::uint64_t start, std::uint64_t end) {
  std::vector<const LangDiagnostic*> found;
  for (const LangDiagnostic& d : diagnostics) {
    if (!d.hidden && d.start <= end && d.end >= start) found.push_back(&d);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto* a, const auto* b) {
    return static_cast<int>(a->severity) < static_cast<int>(b->severity);
  });
  return found;
}

std::string hint_text(std::string_view line, std::size_t byte_in_line, std::string_view label) {
  const std::string_view trimmed = trim_blank(label);
  if (trimmed.empty() || trimmed.front() != ':') return std::string(trimmed);
  std::size_t begin = std::min(byte_in_line, line.size());
  const std::size_t end = begin;
  while (begin > 0) {
    const std::size_t prev = core::unicode::scalar_start(line, begin - 1);
    if (!is_hint_word_char(core::unicode::decode_utf8(line, prev).scalar)) break;
    begin = prev;
  }
  std::string text(line.substr(begin, end - begin));
  text += trimmed;
  return text;
}

std::string_view first_chars(std::string_view text, std::size_t count) {
  return text.substr(0, core::unicode::byte_offset_of_scalar(text, count));
}

std::size_t char_count(std::string_view text) {
  return core::unicode::scalar_count(text);
}

std::string completion_detail(std::string_view detail) {
  std::string_view line = detail.substr(0, detail.find('\n'));
  if (!line.empty() && line.back() == '\r' && line.size() < detail.size()) line.remove_suffix(1);
  line = trim_blank(line);
  if (char_count(line) <= 28) return std::string(line);
  std::string cut(first_chars(line, 27));
  cut += "\u2026";
  return cut;
}

std::size_t completion_item_width(std::string_view label, std::string_view detail) {
  std::size_t width = char_count(label);
  if (!detail.empty()) width += 2 + char_count(completion_detail(detail));
  return width;
}

}  // namespace vem::ui::editor
