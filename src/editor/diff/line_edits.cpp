#include <algorithm>
#include <string>

#include "editor/diff/diff.h"
#include "editor/diff/tokens.h"
#include "editor/diff/utf8.h"

namespace vem::editor::diff {
namespace {

struct Position {
  std::size_t byte = 0;
  std::size_t chars = 0;
};

// Where each line of a document starts, lines being broken at "\n" only,
// followed by the end of the text.
std::vector<Position> document_line_starts(std::string_view text) {
  std::vector<Position> starts{{0, 0}};
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); i += char_size_at(text, i)) {
    ++chars;
    if (text[i] == '\n') starts.push_back({i + 1, chars});
  }
  starts.push_back({text.size(), chars});
  return starts;
}

// The text of the line tokens [lines.start, lines.end), which lie side by side.
std::string_view lines_of(std::string_view text, const std::vector<std::string_view>& tokens,
                          const Range& lines) {
  if (lines.empty()) return {};
  const std::size_t start = static_cast<std::size_t>(tokens[lines.start].data() - text.data());
  const std::string_view last = tokens[lines.end - 1];
  return text.substr(start,
                     static_cast<std::size_t>(last.data() - text.data()) + last.size() - start);
}

}  // namespace

std::vector<LineEdit> line_edits(std::string_view text, std::string_view new_text,
                                 Clock::duration time_limit) {
  const std::vector<LineDiff> steps = diff_lines(text, new_text, time_limit);
  const std::vector<std::string_view> new_lines = line_tokens(new_text);
  const std::vector<Position> starts = document_line_starts(text);
  // A line number at or past the document's line count stands for its end.
  const std::size_t line_count = starts.size() - 1;
  const auto start_of = [&](std::size_t line) { return starts[std::min(line, line_count)]; };

  const auto whole_text = [&] {
    return std::vector<LineEdit>{{{0, starts.back().chars}, std::string(new_text)}};
  };

  std::vector<LineEdit> edits;
  // The edits are checked by building the text they give: in text order and
  // without overlaps, that is what applying them from the last one gives.
  std::string applied;
  std::size_t copied_to = 0;
  for (const LineDiff& step : steps) {
    if (step.kind == DiffKind::Equal) continue;
    const Position from = start_of(step.old_lines.start);
    const Position to = start_of(step.old_lines.end);
    if (from.byte < copied_to) return whole_text();
    const std::string_view replacement = lines_of(new_text, new_lines, step.new_lines);
    edits.push_back({{from.chars, to.chars}, std::string(replacement)});
    applied.append(text.substr(copied_to, from.byte - copied_to));
    applied.append(replacement);
    copied_to = to.byte;
  }
  applied.append(text.substr(copied_to));
  return applied == new_text ? edits : whole_text();
}

}  // namespace vem::editor::diff
