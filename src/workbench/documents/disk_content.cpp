#include <chrono>
#include <string>
#include <vector>

#include "editor/text/line_endings.h"
#include "workbench/documents/open_document.h"

namespace vem::workbench::documents {

namespace {

constexpr auto kAddedTextLimit = std::chrono::milliseconds(50);

// The text's lines with their line breaks; an empty last line after a final
// break is not one of them.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t newline = text.find('\n', start);
    const std::size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

// The first and last changed line of the new text.
std::pair<std::uint64_t, std::uint64_t> changed_lines(std::string_view old_text,
                                                      std::string_view new_text) {
  const std::vector<std::string_view> old_lines = lines_of(old_text);
  const std::vector<std::string_view> new_lines = lines_of(new_text);
  const std::size_t old_count = old_lines.size();
  const std::size_t new_count = new_lines.size();
  const std::size_t shorter = std::min(old_count, new_count);
  const std::uint64_t new_last = new_count == 0 ? 0 : new_count - 1;
  std::size_t first = 0;
  while (first < shorter && old_lines[first] == new_lines[first])
    ++first;
  if (first == shorter) {
    if (new_count > old_count) return {old_count, new_last};
    const std::uint64_t line = std::min<std::uint64_t>(new_last, first);
    return {line, line};
  }
  std::size_t trailing = 0;
  while (trailing < shorter - first &&
         old_lines[old_count - 1 - trailing] == new_lines[new_count - 1 - trailing]) {
    ++trailing;
  }
  // Lines only removed: the place where they were.
  if (new_count <= trailing || new_count - 1 - trailing < first) {
    const std::uint64_t line = std::min<std::uint64_t>(new_last, first);
    return {line, line};
  }
  return {first, new_count - 1 - trailing};
}

}  // namespace

std::optional<ExternalChange> OpenDocument::apply_disk_content(
    std::string_view text, core::workspace::FileVersion new_version, bool new_bom) {
  editor::text::NormalizedText normalized = editor::text::normalize_line_endings(text, doc.crlf);
  doc.crlf = normalized.crlf;
  const editor::text::Rope old_text = doc.text;
  std::optional<ExternalChange> change;
  if (doc.replace_all(normalized.text)) {
    const std::string old_string = old_text.to_string();
    const auto [first, last] = changed_lines(old_string, normalized.text);
    change = ExternalChange{
        .added = editor::diff::added_text(old_string, normalized.text, kAddedTextLimit),
        .first_line = first,
        .last_line = last};
  }
  after_edit();
  doc.history.saved = doc.history.version;
  doc.history.sealed = true;
  version = std::move(new_version);
  bom = new_bom;
  disk_state = DiskState::InSync;
  read_only = false;
  ++generation;
  return change;
}

}  // namespace vem::workbench::documents
