#pragma once

// The window's find state: the find bar's query, replacement and switches,
// and the matches of the query in the document it was last refreshed for.
// The find bar edits the texts and switches; the operations below run the
// search over one open document, restricted to the document's
// find-in-selection range when it has one. UI thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/search/search_query.h"
#include "workbench/documents/open_document.h"

namespace vem::workbench::find {

using documents::OpenDocument;
using editor::search::Match;

class Find {
 public:
  bool open = false;
  bool replace_open = false;
  bool match_case = false;
  bool whole_word = false;
  bool regex = false;
  bool preserve_case = false;
  // One-shot: the find bar focuses its query field and takes the flag.
  bool focus_query = false;
  std::string query;
  std::string replacement;
  // The query's compile error, after a refresh.
  std::optional<std::string> error;

  // Opens the bar (with its replace row when asked) and asks for the query
  // field's focus; a non-empty one-line selection becomes the query.
  void open_bar(const OpenDocument* document, bool replace);
  // Recomputes the matches when the query, its switches, the document, its
  // text or its find-in-selection range changed since the last refresh.
  void refresh(const OpenDocument& document);
  // Char ranges, sorted, of the last refresh.
  const std::vector<Match>& matches() const { return matches_; }
  // The list was cut at the search's limit.
  bool truncated() const { return truncated_; }
  // The index of the match the primary selection covers exactly.
  std::optional<std::size_t> current(const OpenDocument& document) const;
  // The status line over the last refresh: the error, "No results", "{}
  // results" ("{}+ results" when cut short), "{}/{}" on a match; empty for an
  // empty query.
  std::string status(const OpenDocument& document) const;
  // Drops the document's find-in-selection range, or makes the primary
  // selection's byte range the range (nothing for an empty selection).
  void toggle_in_selection(OpenDocument& document) const;
  // Selects the next match after the selection (forward) or the last before
  // it, wrapping around, and asks the editor to reveal it; false without
  // matches.
  bool go(OpenDocument& document, bool forward);
  // Replaces the match the selection covers and moves to the next one; with
  // the selection on no match, only moves. False without matches.
  bool replace_one(OpenDocument& document);
  // Replaces every match in one undoable edit; the number replaced.
  std::size_t replace_all(OpenDocument& document);

 private:
  struct Key {
    std::string query;
    bool match_case = false;
    bool whole_word = false;
    bool regex = false;
    std::uint64_t document = 0;
    std::uint64_t edits = 0;
    std::optional<documents::ByteScope> scope;
    friend bool operator==(const Key&, const Key&) = default;
  };
  Key key_of(const OpenDocument& document) const;
  // The text that replaces one match.
  std::string replacement_for(const OpenDocument& document, const Match& match) const;

  std::optional<Key> key_;
  std::optional<editor::search::SearchQuery> compiled_;
  std::vector<Match> matches_;
  bool truncated_ = false;
};

// The replacement with the case of the replaced text carried over, part by
// part where both split into as many parts at "-" (else at "_"): all upper
// or all lower case like the replaced part, else its first letter's case on
// the replacement's first char; a part without letters changes nothing.
// Letters are Unicode's; case maps are the full ones of the root locale.
std::string preserve_case(std::string_view matched, std::string_view replacement);

}  // namespace vem::workbench::find
