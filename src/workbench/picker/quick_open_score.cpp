// The scorer of one file and the fuzzy matcher under it.

#include <algorithm>
#include <utility>

#include "core/unicode/case_mapping.h"
#include "workbench/picker/quick_open.h"

namespace vem::workbench::picker::quick_open {
namespace {

bool is_separator_byte(char c) {
  return c == ' ' || c == '-' || c == '.' || c == '/' || c == '_';
}

std::vector<std::uint8_t> word_start_flags(const FileRef& file) {
  const std::string_view key = file.lower;
  std::vector<std::uint8_t> flags(key.size(), 0);
  if (!flags.empty()) flags[0] = 1;
  const bool humps = file.path.size() == key.size();
  for (std::size_t i = 1; i < key.size(); ++i) {
    if (is_separator_byte(key[i - 1])) flags[i] = 1;
    if (humps && file.path[i - 1] >= 'a' && file.path[i - 1] <= 'z' && file.path[i] >= 'A' &&
        file.path[i] <= 'Z') {
      flags[i] = 1;
    }
  }
  return flags;
}

std::vector<std::size_t> byte_run(std::size_t start, std::size_t length) {
  std::vector<std::size_t> run(length);
  for (std::size_t i = 0; i < length; ++i)
    run[i] = start + i;
  return run;
}

// The first occurrence of the word in text[from, to) that starts at a word
// start, trying occurrences left to right without overlap.
std::optional<std::size_t> occurrence_at_start(std::string_view text, std::string_view word,
                                               std::size_t offset,
                                               const std::vector<std::uint8_t>& starts) {
  std::size_t at = text.find(word);
  while (at != std::string_view::npos) {
    if (starts[offset + at]) return at;
    at = text.find(word, at + std::max<std::size_t>(word.size(), 1));
  }
  return std::nullopt;
}

struct WordScore {
  std::int64_t score = 0;
  std::vector<std::size_t> positions;
};

std::optional<WordScore> name_word(const FileRef& file, std::string_view word,
                                   const std::vector<std::uint8_t>& starts) {
  const std::string_view key = file.lower;
  const std::size_t ns = file.lower_name_start;
  const std::string_view name = key.substr(ns);
  const std::string_view folders = key.substr(0, ns);
  const std::size_t length = word.size();
  if (name == word) return WordScore{1000, byte_run(ns, name.size())};
  const std::size_t dot = name.rfind('.');
  const std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
  if (stem == word) return WordScore{950, byte_run(ns, length)};
  if (name.starts_with(word)) {
    const auto bonus =
        static_cast<std::int64_t>(100 * length / std::max<std::size_t>(name.size(), 1));
    return WordScore{800 + bonus, byte_run(ns, length)};
  }
  if (auto at = occurrence_at_start(name, word, ns, starts)) {
    return WordScore{650, byte_run(ns + *at, length)};
  }
  if (const std::size_t at = name.find(word); at != std::string_view::npos) {
    return WordScore{600, byte_run(ns + at, length)};
  }
  if (auto found = fuzzy(name, word, std::span<const std::uint8_t>(starts).subspan(ns))) {
    for (std::size_t& p : found->positions)
      p += ns;
    return WordScore{450 - found->cost, std::move(found->positions)};
  }
  std::size_t folder_start = 0;
  while (folder_start < folders.size()) {
    const std::size_t slash = folders.find('/', folder_start);
    const std::size_t end = slash == std::string_view::npos ? folders.size() : slash;
    const std::string_view folder = folders.substr(folder_start, end - folder_start);
    if (folder == word) return WordScore{350, byte_run(folder_start, length)};
    if (folder.starts_with(word)) return WordScore{300, byte_run(folder_start, length)};
    folder_start = end + 1;
  }
  if (const std::size_t at = folders.find(word); at != std::string_view::npos) {
    return WordScore{250, byte_run(at, length)};
  }
  if (auto found = fuzzy(key, word, starts)) {
    return WordScore{200 - found->cost, std::move(found->positions)};
  }
  return std::nullopt;
}

// The query's segments matched in order against the path's segments; the
// number of path segments passed over on the way.
std::optional<std::pair<std::size_t, std::vector<std::size_t>>> segment_match(
    std::string_view key, std::string_view word) {
  std::vector<std::string_view> wanted;
  for (std::size_t from = 0; from <= word.size();) {
    const std::size_t slash = std::min(word.find('/', from), word.size());
    if (slash > from) wanted.push_back(word.substr(from, slash - from));
    from = slash + 1;
  }
  if (wanted.empty()) return std::pair{std::size_t{0}, std::vector<std::size_t>{}};
  std::vector<std::pair<std::size_t, std::string_view>> segments;
  for (std::size_t from = 0;;) {
    const std::size_t slash = key.find('/', from);
    const std::size_t end = slash == std::string_view::npos ? key.size() : slash;
    segments.emplace_back(from, key.substr(from, end - from));
    if (slash == std::string_view::npos) break;
    from = slash + 1;
  }
  std::size_t cursor = 0;
  std::size_t skipped = 0;
  std::vector<std::size_t> positions;
  for (std::size_t q = 0; q < wanted.size(); ++q) {
    const bool last_query = q + 1 == wanted.size();
    bool matched = false;
    while (cursor < segments.size() && !matched) {
      const auto [start, segment] = segments[cursor];
      const bool file_name = cursor + 1 == segments.size();
      std::optional<std::size_t> at;
      if (last_query && file_name) {
        if (const std::size_t found = segment.find(wanted[q]); found != std::string_view::npos) {
          at = found;
        }
      } else if (segment.starts_with(wanted[q])) {
        at = 0;
      }
      if (at) {
        for (std::size_t i = 0; i < wanted[q].size(); ++i)
          positions.push_back(start + *at + i);
        matched = true;
      } else {
        ++skipped;
      }
      ++cursor;
    }
    if (!matched) return std::nullopt;
  }
  return std::pair{skipped, std::move(positions)};
}

std::optional<WordScore> path_word(const FileRef& file, std::string_view word,
                                   const std::vector<std::uint8_t>& starts) {
  const std::string_view key = file.lower;
  const std::size_t length = word.size();
  if (key.ends_with(word)) return WordScore{900, byte_run(key.size() - length, length)};
  if (auto at = occurrence_at_start(key, word, 0, starts)) {
    const bool reaches_name = *at + length > file.lower_name_start;
    return WordScore{reaches_name ? 850 : 700, byte_run(*at, length)};
  }
  if (const std::size_t at = key.find(word); at != std::string_view::npos) {
    return WordScore{650, byte_run(at, length)};
  }
  if (auto segments = segment_match(key, word)) {
    return WordScore{500 - 5 * static_cast<std::int64_t>(segments->first),
                     std::move(segments->second)};
  }
  std::string bare(word);
  std::erase(bare, '/');
  if (auto found = fuzzy(key, bare, starts)) {
    return WordScore{150 - found->cost, std::move(found->positions)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<Fuzzy> fuzzy(std::string_view haystack, std::string_view needle,
                           std::span<const std::uint8_t> starts) {
  if (needle.empty() || needle.size() > haystack.size()) return std::nullopt;
  struct Run {
    std::size_t start;
    std::size_t length;
  };
  std::vector<std::size_t> chosen;
  std::vector<Run> runs;
  std::size_t from = 0;
  for (std::size_t i = 0; i < needle.size(); ++i) {
    const char c = needle[i];
    if (!chosen.empty() && chosen.back() + 1 < haystack.size() &&
        haystack[chosen.back() + 1] == c) {
      chosen.push_back(chosen.back() + 1);
      ++runs.back().length;
      from = chosen.back() + 1;
      continue;
    }
    const std::size_t fp = haystack.find(c, from);
    if (fp == std::string_view::npos) return std::nullopt;
    std::optional<std::size_t> bp;
    for (std::size_t at = fp; at != std::string_view::npos; at = haystack.find(c, at + 1)) {
      if (starts[at]) {
        bp = at;
        break;
      }
    }
    std::size_t same = 0;
    while (fp + same < haystack.size() && i + same < needle.size() &&
           haystack[fp + same] == needle[i + same]) {
      ++same;
    }
    const std::size_t taken = (!bp || *bp == fp || same >= 3) ? fp : *bp;
    chosen.push_back(taken);
    runs.push_back({taken, 1});
    from = taken + 1;
  }
  if (runs.size() > 4) return std::nullopt;
  if (runs.front().length < 3 && !starts[runs.front().start]) return std::nullopt;
  std::int64_t jumps = 0;
  for (std::size_t r = 1; r < runs.size(); ++r) {
    const std::size_t gap_from = runs[r - 1].start + runs[r - 1].length;
    bool jumped = false;
    for (std::size_t at = gap_from; at <= runs[r].start; ++at) {
      if (starts[at]) {
        jumped = true;
        break;
      }
    }
    if (!jumped) continue;
    if (runs[r].length < 3 && !starts[runs[r].start]) return std::nullopt;
    ++jumps;
  }
  const auto span = static_cast<std::int64_t>(chosen.back() - chosen.front());
  return Fuzzy{20 * jumps + 10 * static_cast<std::int64_t>(runs.size()) + span / 4,
               std::move(chosen)};
}

std::optional<Scored> score(const FileRef& file, std::span<const std::string> words) {
  const std::vector<std::uint8_t> starts = word_start_flags(file);
  Scored scored;
  for (const std::string& word : words) {
    const std::optional<WordScore> one = word.find('/') == std::string::npos
                                             ? name_word(file, word, starts)
                                             : path_word(file, word, starts);
    if (!one) return std::nullopt;
    scored.total += one->score;
    scored.positions.insert(scored.positions.end(), one->positions.begin(), one->positions.end());
  }
  std::sort(scored.positions.begin(), scored.positions.end());
  scored.positions.erase(std::unique(scored.positions.begin(), scored.positions.end()),
                         scored.positions.end());
  return scored;
}

std::pair<std::vector<std::size_t>, std::vector<std::size_t>> split_marks(
    const FileRef& file, std::span<const std::size_t> positions) {
  std::vector<std::size_t> name_marks;
  std::vector<std::size_t> dir_marks;
  const std::string_view path = file.path;
  if (path.size() != file.lower.size()) return {};
  const auto is_char_start = [&](std::size_t p) {
    return p < path.size() && (static_cast<unsigned char>(path[p]) & 0xC0) != 0x80;
  };
  const auto chars_between = [&](std::size_t from, std::size_t to) {
    std::size_t count = 0;
    for (std::size_t i = from; i < to; ++i) {
      if (is_char_start(i)) ++count;
    }
    return count;
  };
  for (const std::size_t p : positions) {
    if (!is_char_start(p)) continue;
    if (p >= file.name_start) {
      name_marks.push_back(chars_between(file.name_start, p));
    } else if (p + 1 < file.name_start) {
      dir_marks.push_back(chars_between(0, p));
    }
  }
  return {std::move(name_marks), std::move(dir_marks)};
}

FileRef ListedFile::ref() const {
  FileRef file;
  file.path = path;
  file.lower = key;
  const std::size_t slash = path.rfind('/');
  file.name_start = slash == std::string::npos ? 0 : static_cast<std::uint32_t>(slash + 1);
  const std::size_t key_slash = key.rfind('/');
  file.lower_name_start =
      key_slash == std::string::npos ? 0 : static_cast<std::uint32_t>(key_slash + 1);
  return file;
}

ListedFile listed_file(std::string_view path) {
  return ListedFile{std::string(path), core::unicode::to_lower(path)};
}

}  // namespace vem::workbench::picker::quick_open
