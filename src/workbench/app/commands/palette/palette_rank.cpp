#include "workbench/app/commands/palette/palette_rank.h"

#include <algorithm>
#include <array>

#include "core/unicode/case_mapping.h"
#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"
#include "workbench/app/commands/command_info.h"
#include "workbench/app/commands/command_title.h"

namespace vem::workbench::palette {
namespace {

namespace unicode = core::unicode;

std::u32string chars_of(std::string_view text) {
  std::u32string chars;
  for (std::size_t at = 0; at < text.size();) {
    const unicode::DecodedScalar decoded = unicode::decode_utf8(text, at);
    chars.push_back(decoded.scalar);
    at += decoded.length;
  }
  return chars;
}

bool is_token_char(char32_t c) {
  return c == U'\'' || c == U'+' || c == U'.' || unicode::is_alphabetic(c) ||
         unicode::is_numeric(c) || (c >= U'0' && c <= U'9');
}

// Whether the chars of `word` appear in order in `text`.
bool in_order(std::u32string_view word, std::u32string_view text) {
  std::size_t at = 0;
  for (char32_t c : word) {
    const std::size_t found = text.find(c, at);
    if (found == std::u32string_view::npos) {
      return false;
    }
    at = found + 1;
  }
  return true;
}

// The word's first char is the first initial equal to it; the rest match the
// initials after it in order, skipping any.
bool is_acronym(std::u32string_view word, std::u32string_view initials) {
  if (word.size() < 2 || word.size() > initials.size()) {
    return false;
  }
  const std::size_t first = initials.find(word.front());
  if (first == std::u32string_view::npos) {
    return false;
  }
  return in_order(word.substr(1), initials.substr(first + 1));
}

bool is_function_key_text(std::string_view word) {
  return word.size() >= 2 && word.front() == 'f' &&
         std::all_of(word.begin() + 1, word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view last_segment(std::string_view id) {
  const std::size_t dot = id.rfind('.');
  return dot == std::string_view::npos ? id : id.substr(dot + 1);
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) {
      text += ' ';
    }
    text += word;
  }
  return text;
}

std::uint32_t title_token_score(std::string_view word, std::u32string_view word_chars,
                                const Searchable& entry) {
  std::uint32_t best = 0;
  for (std::size_t i = 0; i < entry.title_tokens.size(); ++i) {
    const std::string& token = entry.title_tokens[i];
    const bool first = i == 0;
    std::uint32_t score = 0;
    if (token == word) {
      score = first ? 105 : 100;
    } else if (token.starts_with(word)) {
      score = first ? 85 : 80;
    } else {
      const std::u32string& token_chars = entry.title_chars[i];
      if (word_chars.size() >= 3 && !token_chars.empty() &&
          token_chars.front() == word_chars.front() &&
          2 * word_chars.size() >= token_chars.size() && in_order(word_chars, token_chars)) {
        score = 20;
      }
    }
    best = std::max(best, score);
  }
  return best;
}

// A typed word as the rules compare it: without its trailing "…", and as chars
// for the rules that count them.
struct PreparedWord {
  std::string_view text;
  std::u32string chars;
};

// The query's texts prepared once for every entry it is compared with.
struct PreparedQuery {
  std::string phrase;
  std::vector<PreparedWord> words;

  explicit PreparedQuery(const Query& query) : phrase(joined(query.words)) {
    for (const std::string& typed : query.words) {
      const std::string_view text = without_trailing_ellipsis(typed);
      words.push_back(PreparedWord{text, chars_of(text)});
    }
  }
};

std::uint32_t word_score(const PreparedWord& prepared, const Searchable& entry) {
  const std::string_view word = prepared.text;
  const std::u32string& word_chars = prepared.chars;
  const std::size_t length = word_chars.size();
  std::uint32_t best = title_token_score(word, word_chars, entry);
  const auto consider = [&best](bool applies, std::uint32_t score) {
    if (applies && score > best) {
      best = score;
    }
  };
  if (best >= 70) {
    return best;
  }
  for (const std::string& token : entry.word_tokens) {
    consider(token == word, 70);
    consider(token.starts_with(word), 55);
  }
  consider(is_acronym(word_chars, entry.initials), 60);
  consider(length >= 2 && entry.title.find(word) != std::string::npos, 45);
  consider(length >= 2 && entry.keys.find(word) != std::string::npos &&
               (word.find('+') != std::string_view::npos || is_function_key_text(word)),
           40);
  for (std::string_view keyword : category_keywords(entry.category)) {
    consider(keyword == word || (length >= 3 && keyword.starts_with(word)), 40);
  }
  consider(length >= 3 && last_segment(entry.id).find(word) != std::string_view::npos, 30);
  return best;
}

}  // namespace

std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  std::size_t at = 0;
  const auto flush = [&](std::size_t end) {
    if (end > start) {
      words.push_back(unicode::to_lower(text.substr(start, end - start)));
    }
  };
  while (at < text.size()) {
    const unicode::DecodedScalar decoded = unicode::decode_utf8(text, at);
    if (unicode::is_white_space(decoded.scalar)) {
      flush(at);
      start = at + decoded.length;
    }
    at += decoded.length;
  }
  flush(text.size());
  return words;
}

std::vector<std::string> tokens(std::string_view text) {
  const std::string lower = unicode::to_lower(text);
  std::vector<std::string> pieces;
  std::string piece;
  const auto flush = [&] {
    std::string_view trimmed = piece;
    while (!trimmed.empty() && trimmed.front() == '.')
      trimmed.remove_prefix(1);
    while (!trimmed.empty() && trimmed.back() == '.')
      trimmed.remove_suffix(1);
    if (!trimmed.empty()) {
      pieces.emplace_back(trimmed);
    }
    piece.clear();
  };
  for (std::size_t at = 0; at < lower.size();) {
    const unicode::DecodedScalar decoded = unicode::decode_utf8(lower, at);
    if (is_token_char(decoded.scalar)) {
      piece.append(lower, at, decoded.length);
    } else {
      flush();
    }
    at += decoded.length;
  }
  flush();
  return pieces;
}

const std::vector<std::string_view>& category_keywords(Category category) {
  static const std::array<std::vector<std::string_view>, kCategoryCount> kKeywords = {{
      {"file", "project", "editor"},
      {"edit", "editor"},
      {"search", "find", "editor"},
      {"navigate", "navigation", "go", "editor"},
      {"code", "language", "lsp", "editor"},
      {"refactor", "refactoring", "editor"},
      {"view", "layout", "tool"},
      {"run"},
      {"terminal", "shell"},
      {"git", "vcs"},
      {"github", "gh", "pr"},
      {"android", "adb", "logcat", "device"},
      {"claude", "ai"},
      {"agents"},
      {"settings", "preferences", "keymap"},
      {"window", "app"},
      {"explorer", "project", "files", "tree"},
  }};
  return kKeywords[static_cast<std::size_t>(category)];
}

Query Query::parse(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const unicode::DecodedScalar decoded = unicode::decode_utf8(text, at);
    if (!unicode::is_white_space(decoded.scalar)) {
      break;
    }
    at += decoded.length;
  }
  const std::string_view rest = text.substr(at);
  Query query;
  if (rest.empty()) {
    return query;
  }
  if (rest.front() != '>') {
    query.words = words_of(rest);
    return query;
  }
  query.words = words_of(rest.substr(1));
  if (query.words.empty()) {
    return query;
  }
  const std::string& first = query.words.front();
  const auto select = [&](auto matches) {
    std::vector<Category> chosen;
    for (std::size_t i = 0; i < kCategoryCount; ++i) {
      const auto category = static_cast<Category>(i);
      const auto& keywords = category_keywords(category);
      if (std::any_of(keywords.begin(), keywords.end(), matches)) {
        chosen.push_back(category);
      }
    }
    return chosen;
  };
  std::vector<Category> chosen = select([&](std::string_view keyword) { return keyword == first; });
  if (chosen.empty()) {
    chosen = select([&](std::string_view keyword) { return keyword.starts_with(first); });
  }
  if (!chosen.empty()) {
    query.categories = std::move(chosen);
    query.words.erase(query.words.begin());
  }
  return query;
}

Searchable Searchable::of_command(const CommandInfo& row, std::string_view keys) {
  std::vector<std::string> words(row.search_words.begin(), row.search_words.end());
  Searchable searchable = entry(row, row.title, words);
  searchable.keys = unicode::to_lower(keys);
  searchable.is_entry = false;
  return searchable;
}

Searchable Searchable::entry(const CommandInfo& row, std::string_view label,
                             const std::vector<std::string>& words) {
  Searchable searchable;
  searchable.title = unicode::to_lower(without_trailing_ellipsis(label));
  searchable.title_tokens = tokens(searchable.title);
  searchable.joined_title_tokens = joined(searchable.title_tokens);
  for (const std::string& token : searchable.title_tokens) {
    searchable.title_chars.push_back(chars_of(token));
    searchable.initials.push_back(searchable.title_chars.back().front());
  }
  for (const std::string& word : words) {
    searchable.words.push_back(unicode::to_lower(word));
    for (std::string& token : tokens(word)) {
      searchable.word_tokens.push_back(std::move(token));
    }
  }
  searchable.id = unicode::to_lower(row.id);
  searchable.command = row.command;
  searchable.category = row.category;
  searchable.is_entry = true;
  return searchable;
}

namespace {

std::optional<std::uint32_t> prepared_score(const Searchable& entry, const Query& query,
                                            const PreparedQuery& prepared) {
  if (query.categories && std::find(query.categories->begin(), query.categories->end(),
                                    entry.category) == query.categories->end()) {
    return std::nullopt;
  }
  if (query.words.empty()) {
    return 0;
  }
  const std::string& phrase = prepared.phrase;
  std::uint32_t total = 0;
  if (phrase == entry.title || phrase == entry.joined_title_tokens) {
    total = 1000;
  } else if (entry.title.starts_with(phrase)) {
    total = 700;
  } else if (std::find(entry.words.begin(), entry.words.end(), phrase) != entry.words.end()) {
    total = 600;
  }
  for (const PreparedWord& word : prepared.words) {
    const std::uint32_t score = word_score(word, entry);
    if (score == 0) {
      return std::nullopt;
    }
    total += score;
  }
  return total;
}

}  // namespace

std::optional<std::uint32_t> Searchable::score(const Query& query) const {
  return prepared_score(*this, query, PreparedQuery(query));
}

std::vector<std::size_t> rank(const std::vector<Candidate>& candidates, const Query& query) {
  std::vector<std::size_t> order;
  if (query.words.empty() && !query.categories) {
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (!candidates[i].disabled && !candidates[i].searchable.is_entry) {
        order.push_back(i);
      }
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const auto& ra = candidates[a].recent;
      const auto& rb = candidates[b].recent;
      if (ra && rb) return *ra < *rb;
      return ra.has_value() && !rb.has_value();
    });
    return order;
  }
  const PreparedQuery prepared(query);
  struct Match {
    std::size_t index;
    bool enabled;
    std::uint32_t score;
  };
  std::vector<Match> matches;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Candidate& candidate = candidates[i];
    if (query.words.empty() && candidate.searchable.is_entry) {
      continue;
    }
    const std::optional<std::uint32_t> score =
        prepared_score(candidate.searchable, query, prepared);
    if (!score) {
      continue;
    }
    std::uint32_t bonus = 0;
    if (!query.words.empty() && candidate.recent && *candidate.recent < 12) {
      bonus = 24 - 2 * *candidate.recent;
    }
    matches.push_back(Match{i, !candidate.disabled.has_value(), *score + bonus});
  }
  std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
    if (a.enabled != b.enabled) return a.enabled;
    return a.score > b.score;
  });
  order.reserve(matches.size());
  for (const Match& match : matches) {
    order.push_back(match.index);
  }
  return order;
}

}  // namespace vem::workbench::palette
