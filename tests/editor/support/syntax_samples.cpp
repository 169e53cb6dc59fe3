#include "editor/support/syntax_samples.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "vemi_test_paths.h"

namespace vem::editor::syntax {

namespace {

constexpr const char* kKindNames[] = {
    "Comment",   "Keyword",       "String",     "Escape",   "Number",      "Constant", "Type",
    "Function",  "Parameter",     "Property",   "Operator", "Punctuation", "Tag",      "Attribute",
    "Namespace", "Label",         "Heading",    "Emphasis", "Strong",      "Link",     "Raw",
    "Variable",  "TypeParameter", "EnumMember", "Macro",
};

std::size_t chars_before(std::string_view text, std::size_t byte) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < byte; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++chars;
  }
  return chars;
}

}  // namespace

void PrintTo(HighlightKind kind, std::ostream* out) {
  *out << kKindNames[static_cast<std::size_t>(kind)];
}

void PrintTo(const Span& span, std::ostream* out) {
  *out << '(' << span.start << ", " << span.end << ", ";
  PrintTo(span.kind, out);
  *out << ')';
}

namespace fixtures {

std::string sample_text(Language language) {
  const std::filesystem::path folder =
      std::filesystem::path(VEMI_SOURCE_DIR) / "tests/editor/syntax/fixtures";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (Language::from_path(entry.path()) != language) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  ADD_FAILURE() << "no sample file for " << Language::display_name(language);
  return {};
}

std::optional<HighlightKind> kind_covering(const std::vector<Span>& spans, std::string_view text,
                                           std::string_view needle, std::size_t occurrence) {
  std::size_t at = text.find(needle);
  for (std::size_t i = 0; i < occurrence && at != std::string_view::npos; ++i) {
    at = text.find(needle, at + 1);
  }
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t start = chars_before(text, at);
  const std::size_t end = chars_before(text, at + needle.size());
  for (const Span& span : spans) {
    if (span.start <= start && end <= span.end) return span.kind;
  }
  return std::nullopt;
}

}  // namespace fixtures
}  // namespace vem::editor::syntax
