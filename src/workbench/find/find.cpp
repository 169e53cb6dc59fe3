#include "workbench/find/find.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/unicode/case_mapping.h"
#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"

namespace vem::workbench::find {

using editor::selection::Range;
using editor::selection::Selection;

void Find::open_bar(const OpenDocument* document, bool replace) {
  open = true;
  replace_open = replace;
  focus_query = true;
  if (document == nullptr) return;
  const std::string selected =
      document->doc.selection.primary().empty() ? std::string() : document->doc.selected_text();
  if (!selected.empty() && selected.find('\n') == std::string::npos) query = selected;
}

Find::Key Find::key_of(const OpenDocument& document) const {
  return Key{query,
             match_case,
             whole_word,
             regex,
             document.id,
             document.doc.edit_count,
             document.find_scope};
}

void Find::refresh(const OpenDocument& document) {
  Key key = key_of(document);
  if (key_ && *key_ == key) return;
  matches_.clear();
  truncated_ = false;
  error.reset();
  compiled_.reset();
  if (!query.empty()) {
    auto made = editor::search::SearchQuery::create(
        query, editor::search::SearchOptions{match_case, whole_word, regex});
    if (!made) {
      error = made.error().to_string();
    } else {
      std::optional<editor::search::ByteRange> scope;
      if (document.find_scope) {
        const std::size_t bytes = document.doc.text.len_bytes();
        scope = editor::search::ByteRange{std::min<std::size_t>(document.find_scope->start, bytes),
                                          std::min<std::size_t>(document.find_scope->end, bytes)};
      }
      editor::search::FindResult found = made->find_in(document.doc.text, scope);
      matches_ = std::move(found.matches);
      truncated_ = found.truncated;
      compiled_ = std::move(*made);
    }
  }
  key_ = std::move(key);
}

std::optional<std::size_t> Find::current(const OpenDocument& document) const {
  const Range& primary = document.doc.selection.primary();
  const Match wanted{primary.start(), primary.end()};
  const auto at = std::lower_bound(matches_.begin(), matches_.end(), wanted,
                                   [](const Match& a, const Match& b) {
                                     return a.start != b.start ? a.start < b.start : a.end < b.end;
                                   });
  if (at == matches_.end() || *at != wanted) return std::nullopt;
  return static_cast<std::size_t>(at - matches_.begin());
}

std::string Find::status(const OpenDocument& document) const {
  if (query.empty()) return {};
  if (error) return *error;
  if (matches_.empty()) return "No results";
  if (const std::optional<std::size_t> at = current(document)) {
    return fmt::format("{}/{}", *at + 1, matches_.size());
  }
  return fmt::format("{}{} results", matches_.size(), truncated_ ? "+" : "");
}

void Find::toggle_in_selection(OpenDocument& document) const {
  if (document.find_scope) {
    document.find_scope.reset();
    return;
  }
  const Range& primary = document.doc.selection.primary();
  if (primary.empty()) return;
  document.find_scope = documents::ByteScope{document.doc.text.char_to_byte(primary.start()),
                                             document.doc.text.char_to_byte(primary.end())};
}

bool Find::go(OpenDocument& document, bool forward) {
  refresh(document);
  if (matches_.empty()) return false;
  const Range& primary = document.doc.selection.primary();
  std::size_t pick = 0;
  if (forward) {
    const auto next = std::find_if(matches_.begin(), matches_.end(), [&](const Match& match) {
      return match.start >= primary.end();
    });
    pick = next == matches_.end() ? 0 : static_cast<std::size_t>(next - matches_.begin());
  } else {
    const auto before = std::find_if(matches_.rbegin(), matches_.rend(), [&](const Match& match) {
      return match.end <= primary.start();
    });
    pick = before == matches_.rend()
               ? matches_.size() - 1
               : matches_.size() - 1 - static_cast<std::size_t>(before - matches_.rbegin());
  }
  const Match& chosen = matches_[pick];
  document.doc.set_selection(Selection({Range::span(chosen.start, chosen.end)}, 0));
  document.reveal = true;
  return true;
}

std::string Find::replacement_for(const OpenDocument& document, const Match& match) const {
  const std::string matched = document.doc.text.substr(match.start, match.end);
  std::string text = compiled_ ? compiled_->replacement(matched, replacement) : replacement;
  return preserve_case ? find::preserve_case(matched, text) : text;
}

bool Find::replace_one(OpenDocument& document) {
  refresh(document);
  if (matches_.empty()) return false;
  if (const std::optional<std::size_t> at = current(document); at && !document.read_only) {
    const Match match = matches_[*at];
    document.doc.replace_ranges(
        {editor::document::Repl{replacement_for(document, match), match.start, match.end}});
    document.after_edit();
  }
  return go(document, true);
}

std::size_t Find::replace_all(OpenDocument& document) {
  refresh(document);
  if (matches_.empty() || document.read_only) return 0;
  std::vector<editor::document::Repl> repls;
  repls.reserve(matches_.size());
  for (const Match& match : matches_)
    repls.push_back(
        editor::document::Repl{replacement_for(document, match), match.start, match.end});
  const std::size_t count = repls.size();
  document.doc.replace_ranges(std::move(repls));
  document.after_edit();
  return count;
}

namespace {

// The first char of `text` mapped through `map`, the rest as it was.
template <typename Map>
std::string with_first_char_mapped(std::string_view text, Map map) {
  const core::unicode::DecodedScalar first = core::unicode::decode_utf8(text, 0);
  if (first.length == 0) return std::string(text);
  std::string out = map(text.substr(0, first.length));
  out.append(text.substr(first.length));
  return out;
}

std::string case_of(std::string_view matched, std::string_view replacement) {
  namespace cu = core::unicode;
  bool cased = false;
  for (std::size_t at = 0; at < matched.size();) {
    const cu::DecodedScalar next = cu::decode_utf8(matched, at);
    if (cu::is_uppercase_letter(next.scalar) || cu::is_lowercase_letter(next.scalar)) {
      cased = true;
      break;
    }
    at += next.length;
  }
  if (!cased) return std::string(replacement);
  if (cu::to_upper(matched) == matched) return cu::to_upper(replacement);
  if (cu::to_lower(matched) == matched) return cu::to_lower(replacement);
  const char32_t first = cu::decode_utf8(matched, 0).scalar;
  if (cu::is_uppercase_letter(first)) {
    return with_first_char_mapped(replacement, [](std::string_view c) { return cu::to_upper(c); });
  }
  if (cu::is_lowercase_letter(first)) {
    return with_first_char_mapped(replacement, [](std::string_view c) { return cu::to_lower(c); });
  }
  return std::string(replacement);
}

std::vector<std::string_view> split_for_case(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

std::string preserve_case(std::string_view matched, std::string_view replacement) {
  for (const char separator : {'-', '_'}) {
    const std::vector<std::string_view> from = split_for_case(matched, separator);
    const std::vector<std::string_view> to = split_for_case(replacement, separator);
    if (from.size() < 2 || from.size() != to.size()) continue;
    std::string out;
    for (std::size_t i = 0; i < from.size(); ++i) {
      if (i > 0) out.push_back(separator);
      out += case_of(from[i], to[i]);
    }
    return out;
  }
  return case_of(matched, replacement);
}

}  // namespace vem::workbench::find
