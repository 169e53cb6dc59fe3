#include <algorithm>

#include "editor/document/document.h"

namespace vem::editor::document {

using selection::Range;

namespace {

bool any_selected(const std::vector<Range>& ranges) {
  return std::any_of(ranges.begin(), ranges.end(), [](const Range& r) { return !r.empty(); });
}

}  // namespace

std::string Document::copy_text() const {
  const std::vector<Range>& ranges = selection.ranges();
  if (any_selected(ranges)) return selected_text();
  std::string out;
  std::optional<std::size_t> previous;
  for (const Range& r : ranges) {
    const std::size_t line = text.char_to_line(r.head);
    if (line == previous) continue;
    previous = line;
    out += line_text(line);
    out += '\n';
  }
  return out;
}

std::string Document::cut() {
  std::string copied = copy_text();
  const std::vector<Range>& ranges = selection.ranges();
  std::vector<Repl> repls;
  if (any_selected(ranges)) {
    for (const Range& r : ranges)
      repls.push_back({"", r.start(), r.end()});
  } else {
    // Whole lines; on the last line the line break before it stays.
    for (const Range& r : ranges) {
      const std::size_t line = text.char_to_line(r.head);
      repls.push_back({"", text.line_to_char(line), text.line_to_char(line + 1)});
    }
  }
  replace_active(std::move(repls), history::EditKind::Other);
  return copied;
}

void Document::paste(std::string_view clipboard) {
  std::string converted;
  converted.reserve(clipboard.size());
  for (std::size_t i = 0; i < clipboard.size(); ++i) {
    if (clipboard[i] == '\r' && i + 1 < clipboard.size() && clipboard[i + 1] == '\n') continue;
    converted.push_back(clipboard[i]);
  }
  std::string_view body = converted;
  if (body.ends_with('\n')) body.remove_suffix(1);
  std::vector<std::string_view> lines;
  for (std::size_t from = 0;;) {
    const std::size_t br = body.find('\n', from);
    lines.push_back(body.substr(from, br == std::string_view::npos ? br : br - from));
    if (br == std::string_view::npos) break;
    from = br + 1;
  }

  const std::vector<Range>& ranges = selection.ranges();
  const bool line_each = ranges.size() > 1 && ranges.size() == lines.size();
  std::vector<Repl> repls;
  for (std::size_t i = 0; i < ranges.size(); ++i)
    repls.push_back({std::string(line_each ? lines[i] : std::string_view(converted)),
                     ranges[i].start(), ranges[i].end()});
  replace_active(std::move(repls), history::EditKind::Other);
}

}  // namespace vem::editor::document
