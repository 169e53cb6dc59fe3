#include "core/search/matcher.h"

#include <algorithm>

#include <fmt/format.h>
#include <re2/re2.h>

#include "core/search/case_sensitive.h"
#include "core/search/regex_dialect.h"
#include "core/search/replacement_template.h"
#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"

namespace vem::core::search::matcher {

struct Matcher::Compiled {
  std::unique_ptr<RE2> line;
  std::unique_ptr<RE2> scan;  // the line expression itself when no "$" needs widening
  const RE2& scanner() const { return scan ? *scan : *line; }
};

namespace {

// RE2 has one memory budget per expression: two thirds for the forward
// program and its automaton, of which a quarter for the program. This gives
// the program the size limit, and its automaton at least as much again.
constexpr std::int64_t kRe2Budget = 6 * static_cast<std::int64_t>(kRegexSizeLimit);

bool is_continuation(std::string_view text, std::size_t at) {
  return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// Where the character after the one starting at `at` starts; past the end
// of the text, at least one byte further on.
std::size_t next_char(std::string_view text, std::size_t at) {
  std::size_t next = at + 1;
  while (next < text.size() && is_continuation(text, next))
    ++next;
  return next < text.size() ? next : std::max(text.size(), at + 1);
}

// The characters next to a match: those of up to four bytes on each side,
// read with ill-formed bytes as U+FFFD. None counts as no word character.
bool word_before(std::string_view text, std::size_t start) {
  if (start == 0) return false;
  const std::size_t from = start >= 4 ? start - 4 : 0;
  const std::string_view window = text.substr(from, start - from);
  const std::size_t last = unicode::scalar_start(window, window.size() - 1);
  return is_word(unicode::decode_utf8(window, last).scalar);
}

bool word_after(std::string_view text, std::size_t end) {
  if (end >= text.size()) return false;
  return is_word(unicode::decode_utf8(text.substr(end, 4), 0).scalar);
}

std::string syntax_message(const std::string& error) {
  std::string_view text = error;
  std::string_view chosen;
  while (!text.empty()) {
    const std::size_t newline = text.rfind('\n');
    const std::string_view line =
        newline == std::string_view::npos ? text : text.substr(newline + 1);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(0, newline);
    const std::string_view trimmed = unicode::trim_white_space(line);
    if (!trimmed.empty()) {
      chosen = trimmed;
      break;
    }
  }
  while (chosen.starts_with("error: "))
    chosen.remove_prefix(7);
  if (chosen.empty()) return "invalid regular expression";
  return std::string(chosen);
}

std::expected<std::unique_ptr<RE2>, std::string> compile(const std::string& expression,
                                                         const RE2::Options& options) {
  auto re = std::make_unique<RE2>(expression, options);
  if (re->ok()) return re;
  if (re->error_code() == RE2::ErrorPatternTooLarge) {
    return std::unexpected(
        fmt::format("Compiled regex exceeds size limit of {} bytes.", kRegexSizeLimit));
  }
  return std::unexpected(syntax_message(re->error()));
}

// The replacement for one match, with its groups ("$1", "${name}", "$$").
std::string expand(const RE2& re, const std::vector<re2::StringPiece>& pieces,
                   std::string_view replacement) {
  std::vector<std::string_view> groups;
  groups.reserve(pieces.size());
  for (const re2::StringPiece& piece : pieces)
    groups.emplace_back(piece.data(), piece.size());
  return expand_template(replacement, groups, re.NamedCapturingGroups());
}

}  // namespace

Result<Matcher> Matcher::create(const SearchOptions& options) {
  if (options.pattern.empty()) return fail(CoreError::Other{"The search text is empty."});

  RE2::Options re2_options;
  re2_options.set_log_errors(false);
  re2_options.set_max_mem(kRe2Budget);
  re2_options.set_case_sensitive(case_sensitive(options.pattern, options.case_mode));

  auto compiled = std::make_shared<Compiled>();
  if (!options.regex) {
    re2_options.set_literal(true);
    auto line = compile(options.pattern, re2_options);
    if (!line) return fail(CoreError::Other{std::move(line.error())});
    compiled->line = std::move(*line);
  } else {
    // "^" and "$" at every line's start and end.
    const TranslatedRegex translated = translate_regex(options.pattern);
    auto line = compile("(?m)" + translated.line, re2_options);
    if (!line) {
      // The engine quotes the expression in its message: the user's own
      // text reads better than the widened one.
      auto as_typed = compile(options.pattern, re2_options);
      return fail(
          CoreError::Other{as_typed ? std::move(line.error()) : std::move(as_typed.error())});
    }
    compiled->line = std::move(*line);
    if (translated.scan != translated.line) {
      auto scan = compile("(?m)" + translated.scan, re2_options);
      if (!scan) return fail(CoreError::Other{std::move(scan.error())});
      compiled->scan = std::move(*scan);
    }
  }
  return Matcher(std::move(compiled), options.regex, options.whole_word);
}

std::vector<MatchRange> Matcher::line_matches(std::string_view line) const {
  if (line.ends_with('\r')) line.remove_suffix(1);
  std::vector<MatchRange> ranges;
  const RE2& re = *compiled_->line;
  const re2::StringPiece text(line.data(), line.size());
  std::size_t at = 0;
  while (at <= line.size()) {
    re2::StringPiece found;
    if (!re.Match(text, at, line.size(), RE2::UNANCHORED, &found, 1)) break;
    const auto start = static_cast<std::size_t>(found.data() - text.data());
    const std::size_t end = start + found.size();
    if (whole_word_ && (word_before(line, start) || word_after(line, end))) {
      // A later candidate may overlap this one.
      at = next_char(line, start);
      continue;
    }
    ranges.push_back({start, end});
    at = end > start ? end : next_char(line, end);
  }
  return ranges;
}

std::optional<MatchRange> Matcher::find_candidate(std::string_view text, std::size_t from) const {
  if (from > text.size()) return std::nullopt;
  const re2::StringPiece whole(text.data(), text.size());
  re2::StringPiece found;
  if (!compiled_->scanner().Match(whole, from, text.size(), RE2::UNANCHORED, &found, 1)) {
    return std::nullopt;
  }
  const auto start = static_cast<std::size_t>(found.data() - whole.data());
  return MatchRange{start, start + found.size()};
}

std::string Matcher::replacement(std::string_view text, std::size_t start, std::size_t end,
                                 std::string_view replacement) const {
  if (!is_regex_) return std::string(replacement);
  const RE2& re = *compiled_->line;
  std::vector<re2::StringPiece> groups(static_cast<std::size_t>(re.NumberOfCapturingGroups()) + 1);
  const int count = static_cast<int>(groups.size());

  start = std::min(start, text.size());
  end = std::clamp(end, start, text.size());
  const re2::StringPiece whole(text.data(), text.size());
  if (re.Match(whole, start, text.size(), RE2::UNANCHORED, groups.data(), count)) {
    const auto found = static_cast<std::size_t>(groups[0].data() - whole.data());
    if (found == start && found + groups[0].size() == end) return expand(re, groups, replacement);
  }
  const re2::StringPiece matched(text.data() + start, end - start);
  if (re.Match(matched, 0, matched.size(), RE2::UNANCHORED, groups.data(), count)) {
    return expand(re, groups, replacement);
  }
  return std::string(replacement);
}

bool is_word(char32_t c) {
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
  // Compiled once per process; when it cannot be, no such character counts.
  static const std::unique_ptr<const RE2> word = [] {
    RE2::Options options;
    options.set_log_errors(false);
    auto re =
        std::make_unique<const RE2>(R"(\A[\p{L}\p{M}\p{Nd}\p{Pc}\x{200C}\x{200D}]\z)", options);
    return re->ok() ? std::move(re) : nullptr;
  }();
  if (!word || !unicode::is_scalar_value(c)) return false;
  std::string encoded;
  unicode::append_utf8(encoded, c);
  return RE2::PartialMatch(encoded, *word);
}

}  // namespace vem::core::search::matcher
