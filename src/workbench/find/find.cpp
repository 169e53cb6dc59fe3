#include "workbench/find/find.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include <fmt/format.h>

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
  return preserve_case ? keep_case(matched, text) : text;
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

std::string keep_case(std::string_view replaced, std::string_view replacement) {
  const auto is_upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  const auto is_lower = [](char c) { return c >= 'a' && c <= 'z'; };
  const bool has_letter = std::any_of(replaced.begin(), replaced.end(),
                                      [&](char c) { return is_upper(c) || is_lower(c); });
  std::string out(replacement);
  if (!has_letter) return out;
  if (std::none_of(replaced.begin(), replaced.end(), is_lower)) {
    for (char& c : out)
      if (is_lower(c)) c = static_cast<char>(c - 'a' + 'A');
    return out;
  }
  if (is_upper(replaced.front()) && !out.empty() && is_lower(out.front())) {
    out.front() = static_cast<char>(out.front() - 'a' + 'A');
  }
  return out;
}

}  // namespace vem::workbench::find
