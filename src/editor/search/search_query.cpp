#include "editor/search/search_query.h"

#include <vector>

#include <fmt/format.h>
#include <re2/re2.h>

#include "core/search/replacement_template.h"
#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"
#include "editor/text/rope.h"

namespace vem::editor::search {
namespace {

// A pattern must not make the editor build an unbounded matcher.
constexpr std::int64_t kMaxProgramBytes = 4194304;
constexpr std::size_t kMaxMatches = 10000;

RE2::Options compile_options(const SearchOptions& options) {
  RE2::Options out;
  out.set_encoding(RE2::Options::EncodingUTF8);
  out.set_case_sensitive(options.case_sensitive);
  out.set_max_mem(kMaxProgramBytes);
  out.set_log_errors(false);
  return out;
}

// The last line of the engine's description, which is the one that names the
// problem.
std::string last_line(std::string_view description) {
  while (description.ends_with('\n') || description.ends_with('\r'))
    description.remove_suffix(1);
  if (const std::size_t newline = description.rfind('\n'); newline != std::string_view::npos) {
    description.remove_prefix(newline + 1);
  }
  if (description.empty()) return "invalid pattern";
  return std::string(description);
}

bool is_word_char_at(std::string_view text, std::size_t offset) {
  return core::unicode::is_word_char(core::unicode::decode_utf8(text, offset).scalar);
}

// Whether the match [start, end) starts or ends inside a word. The text's
// start and end count as non-word.
bool cuts_a_word(std::string_view text, std::size_t start, std::size_t end) {
  if (start > 0 && is_word_char_at(text, start) &&
      is_word_char_at(text, core::unicode::scalar_start(text, start - 1))) {
    return true;
  }
  return end < text.size() && is_word_char_at(text, end) &&
         is_word_char_at(text, core::unicode::scalar_start(text, end - 1));
}

// Turns ascending byte offsets into char positions in one pass over the text.
// An offset inside a char counts as that char's start.
class CharPositions {
 public:
  explicit CharPositions(std::string_view text) : text_(text) {}

  std::size_t at(std::size_t offset) {
    while (byte_ < offset) {
      const std::size_t length = core::unicode::decode_utf8(text_, byte_).length;
      if (byte_ + length > offset) break;
      byte_ += length;
      ++chars_;
    }
    return chars_;
  }

 private:
  std::string_view text_;
  std::size_t byte_ = 0;
  std::size_t chars_ = 0;
};

}  // namespace

core::Result<SearchQuery> SearchQuery::create(std::string_view text, SearchOptions options) {
  if (text.empty()) return core::fail(core::CoreError::Other{"empty query"});
  const std::string pattern = options.regex ? std::string(text) : RE2::QuoteMeta(text);
  const RE2::Options engine_options = compile_options(options);

  // "(?m)" makes the line anchors match at every line, which RE2 offers as a
  // flag of the pattern only.
  auto regex = std::make_shared<const RE2>("(?m)" + pattern, engine_options);
  if (regex->ok()) return SearchQuery(std::move(regex), options);

  if (regex->error_code() == RE2::ErrorPatternTooLarge) {
    return core::fail(core::CoreError::Other{
        fmt::format("Compiled regex exceeds size limit of {} bytes.", kMaxProgramBytes)});
  }
  // Describe the error in terms of what the user typed, without the flag.
  const RE2 typed(pattern, engine_options);
  return core::fail(core::CoreError::Other{last_line(typed.ok() ? regex->error() : typed.error())});
}

FindResult SearchQuery::find_in(const text::Rope& text, std::optional<ByteRange> scope) const {
  const std::string whole = text.to_string();
  return find_in(std::string_view(whole), scope);
}

FindResult SearchQuery::find_in(std::string_view text, std::optional<ByteRange> scope) const {
  FindResult result;
  CharPositions chars(text);
  std::size_t from = 0;
  re2::StringPiece found;
  while (from <= text.size() &&
         regex_->Match(text, from, text.size(), RE2::UNANCHORED, &found, 1)) {
    const std::size_t start = static_cast<std::size_t>(found.data() - text.data());
    const std::size_t end = start + found.size();
    if (start == end) {
      // Step over one char so that the next search can find something else.
      if (end == text.size()) break;
      from = end + core::unicode::decode_utf8(text, end).length;
      continue;
    }
    from = end;

    if (scope) {
      if (start >= scope->end) break;
      if (start < scope->start || end > scope->end) continue;
    }
    if (options_.whole_word && cuts_a_word(text, start, end)) continue;
    if (result.matches.size() == kMaxMatches) {
      result.truncated = true;
      break;
    }
    const std::size_t start_char = chars.at(start);
    result.matches.push_back({start_char, chars.at(end)});
  }
  return result;
}

std::string SearchQuery::replacement(std::string_view matched,
                                     std::string_view replace_with) const {
  if (!options_.regex) return std::string(replace_with);
  const int group_count = regex_->NumberOfCapturingGroups() + 1;
  std::vector<re2::StringPiece> pieces(static_cast<std::size_t>(group_count));
  // An anchor or word boundary that held in the document may not hold in the
  // lone match; the replacement is then used as typed.
  if (!regex_->Match(matched, 0, matched.size(), RE2::UNANCHORED, pieces.data(), group_count)) {
    return std::string(replace_with);
  }
  std::vector<std::string_view> groups;
  groups.reserve(pieces.size());
  for (const re2::StringPiece& piece : pieces)
    groups.emplace_back(piece.data(), piece.size());
  return core::search::expand_template(replace_with, groups, regex_->NamedCapturingGroups());
}

}  // namespace vem::editor::search
