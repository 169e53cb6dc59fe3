#include <algorithm>

#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"
#include "editor/document/document.h"
#include "editor/text/lines.h"

namespace vem::editor::document {

using history::Change;
using selection::Range;

namespace {

// The text split into leading White_Space, the rest, and trailing White_Space.
struct Padded {
  std::string_view lead, body, trail;
};

Padded split_padding(std::string_view s) {
  const std::string_view body = core::unicode::trim_white_space(s);
  if (body.empty()) return {s, {}, {}};
  const auto lead = static_cast<std::size_t>(body.data() - s.data());
  return {s.substr(0, lead), body, s.substr(lead + body.size())};
}

}  // namespace

void Document::toggle_line_comment(std::string_view token) {
  if (token.empty()) return;
  const std::size_t n = core::unicode::scalar_count(token);
  struct ContentLine {
    std::size_t start;  // the line's first char
    std::size_t first;  // its first char that is not white space
    std::size_t end;    // the end of the line, before its "\n"
  };
  std::vector<ContentLine> lines;
  for (const std::size_t line : touched_lines()) {
    const std::size_t first = text::first_non_whitespace(text, line);
    const std::size_t end = text::line_end(text, line);
    if (first < end) lines.push_back({text.line_to_char(line), first, end});
  }
  if (lines.empty()) return;

  const bool commented = std::all_of(lines.begin(), lines.end(), [&](const ContentLine& l) {
    return l.first + n <= l.end && text.substr(l.first, l.first + n) == token;
  });
  std::vector<Change> changes;
  if (commented) {
    for (auto l = lines.rbegin(); l != lines.rend(); ++l) {
      std::string removed(token);
      if (l->first + n < l->end && text.char_at(l->first + n) == U' ') removed += ' ';
      changes.push_back({l->first, std::move(removed), ""});
    }
  } else {
    // Every line gets the token at the smallest indentation among them.
    std::size_t column = lines.front().first - lines.front().start;
    for (const ContentLine& l : lines)
      column = std::min(column, l.first - l.start);
    const std::string inserted = std::string(token) + ' ';
    for (auto l = lines.rbegin(); l != lines.rend(); ++l)
      changes.push_back({l->start + column, "", inserted});
  }
  apply_mapped(std::move(changes));
}

void Document::toggle_block_comment(std::string_view open, std::string_view close) {
  if (open.empty() || close.empty()) return;
  const std::size_t open_chars = core::unicode::scalar_count(open);
  const std::size_t close_chars = core::unicode::scalar_count(close);
  std::vector<Change> changes;
  std::vector<Range> placed;
  std::int64_t d = 0;
  for (const Range& r : selection.ranges()) {
    const std::size_t start = r.start();
    const std::size_t at = static_cast<std::size_t>(static_cast<std::int64_t>(start) + d);
    const std::string s = text.substr(start, r.end());
    const Padded p = split_padding(s);
    const bool commented = p.body.size() >= open.size() + close.size() &&
                           p.body.starts_with(open) && p.body.ends_with(close);
    if (!commented && r.empty()) {
      std::string inserted = std::string(open) + "  " + std::string(close);
      changes.push_back({start, "", std::move(inserted)});
      placed.push_back(Range::cursor(at + open_chars + 1));
      d += static_cast<std::int64_t>(open_chars + close_chars + 2);
      continue;
    }
    std::string replacement;
    if (commented) {
      std::string_view inner =
          p.body.substr(open.size(), p.body.size() - open.size() - close.size());
      if (inner.starts_with(' ')) inner.remove_prefix(1);
      if (inner.ends_with(' ')) inner.remove_suffix(1);
      replacement.append(p.lead).append(inner).append(p.trail);
    } else {
      replacement.append(open).append(" ").append(s).append(" ").append(close);
    }
    const std::size_t length = core::unicode::scalar_count(replacement);
    placed.push_back(Range::span(at, at + length));
    d += static_cast<std::int64_t>(length) - static_cast<std::int64_t>(r.end() - start);
    changes.push_back({start, s, std::move(replacement)});
  }
  std::reverse(changes.begin(), changes.end());
  apply_placed(std::move(changes),
               selection::Selection(std::move(placed), selection.primary_index()));
}

}  // namespace vem::editor::document
