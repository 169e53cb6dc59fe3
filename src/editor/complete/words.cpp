#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "editor/complete/complete.h"
#include "editor/complete/word_char.h"

namespace vem::editor::complete {
namespace {

// How far the scan reaches on either side of the cursor.
constexpr std::size_t kLineReach = 5000;
constexpr std::size_t kCharReach = 400000;

struct Candidate {
  bool matches = false;  // begins with the prefix, ignoring case
  bool exact = false;    // begins with the prefix byte for byte
  std::uint64_t distance = 0;
};

class Collector {
 public:
  Collector(std::string_view prefix, std::size_t cursor)
      : prefix_(prefix),
        lower_prefix_(core::unicode::to_lower(prefix)),
        prefix_chars_(core::unicode::scalar_count(prefix)),
        cursor_(cursor) {}

  void offer(const std::string& word, std::size_t chars, std::size_t start, std::size_t end) {
    // The word being typed never proposes itself.
    if (start <= cursor_ && cursor_ <= end) return;
    if (word.front() >= '0' && word.front() <= '9') return;
    if (chars <= prefix_chars_) return;
    const std::uint64_t distance = start > cursor_ ? start - cursor_ : cursor_ - end;
    auto [it, added] = seen_.try_emplace(word);
    Candidate& c = it->second;
    if (added) {
      c.matches = core::unicode::to_lower(word).starts_with(lower_prefix_);
      c.exact = word.starts_with(prefix_);
      c.distance = distance;
    } else {
      c.distance = std::min(c.distance, distance);
    }
  }

  std::vector<std::string> best() const {
    std::vector<std::pair<const std::string*, const Candidate*>> found;
    for (const auto& [word, c] : seen_)
      if (c.matches) found.emplace_back(&word, &c);
    const auto better = [](const auto& x, const auto& y) {
      if (x.second->exact != y.second->exact) return x.second->exact;
      if (x.second->distance != y.second->distance) return x.second->distance < y.second->distance;
      return *x.first < *y.first;
    };
    const std::size_t kept = std::min(found.size(), kMaxWords);
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(kept), found.end(),
                      better);
    std::vector<std::string> out;
    out.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i)
      out.push_back(*found[i].first);
    return out;
  }

 private:
  std::string_view prefix_;
  std::string lower_prefix_;
  std::size_t prefix_chars_;
  std::size_t cursor_;
  std::unordered_map<std::string, Candidate> seen_;
};

}  // namespace

std::vector<std::string> words(const text::Rope& text, std::string_view prefix,
                               std::size_t cursor) {
  const std::size_t c = std::min(cursor, text.len_chars());
  const std::size_t line = text.char_to_line(c);
  const std::size_t lines_from = text.line_to_char(line > kLineReach ? line - kLineReach : 0);
  const std::size_t lines_to = text.line_to_char(line + kLineReach + 1);
  const std::size_t chars_from = c > kCharReach ? c - kCharReach : 0;
  const std::size_t chars_to = c + kCharReach;
  const std::size_t from = std::max(lines_from, chars_from);
  const std::size_t to = std::min(lines_to, chars_to);

  text::CharCursor cur = text.chars_at(from);
  // A word cut in two by the char window is left out at either end.
  if (from > lines_from) {
    while (cur.pos() < to && is_completion_char(*cur.next())) {
    }
  }
  Collector collector(prefix, c);
  std::string word;
  std::size_t chars = 0, start = 0;
  while (cur.pos() < to) {
    const std::size_t at = cur.pos();
    const char32_t ch = *cur.next();
    if (is_completion_char(ch)) {
      if (chars == 0) start = at;
      core::unicode::append_utf8(word, ch);
      ++chars;
      continue;
    }
    if (chars > 0) collector.offer(word, chars, start, at);
    word.clear();
    chars = 0;
  }
  if (chars > 0 && lines_to <= chars_to) collector.offer(word, chars, start, to);
  return collector.best();
}

}  // namespace vem::editor::complete
