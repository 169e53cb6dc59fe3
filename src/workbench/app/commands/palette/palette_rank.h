#pragma once

// The command palette's ranking: the typed text as a Query, the prepared
// lower-case texts of an entry (Searchable), the score of one entry and the
// order of the rows shown. Pure: no state, no lock. All lower-casing and
// tokenizing happens when a Searchable is built, so scoring only compares
// prepared texts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbench/app/commands/category.h"
#include "workbench/app/commands/command_id.h"

namespace vem::workbench {
struct CommandInfo;
}

namespace vem::workbench::palette {

// The text split at every run of white space, each word lower-cased.
std::vector<std::string> words_of(std::string_view text);
// The lower-cased text split at every char that is not a letter, a digit, "'",
// "+" or "."; dots trimmed from both ends of each piece; empty pieces dropped.
std::vector<std::string> tokens(std::string_view text);

// The lower-case keywords of a category, for ">" and for scoring.
const std::vector<std::string_view>& category_keywords(Category category);

struct Query {
  std::vector<std::string> words;
  // When present, only entries of these categories match.
  std::optional<std::vector<Category>> categories;

  // Words as typed; ">" and a category keyword (or a prefix of one) first
  // narrows the query to those categories.
  static Query parse(std::string_view text);
};

struct Searchable {
  std::string title;  // without trailing "…"
  std::vector<std::string> title_tokens;
  std::vector<std::string> words;
  std::vector<std::string> word_tokens;
  std::string id;
  std::string keys;  // the key hint text shown with the entry
  CommandId command{};
  Category category{};
  bool is_entry = false;
  // Prepared once for the tests that count chars: the title tokens as chars
  // and their first chars (the initials of the acronym test); and the tokens
  // joined by single spaces, for the phrase test.
  std::string joined_title_tokens;
  std::vector<std::u32string> title_chars;
  std::u32string initials;

  // A command of the table with its key hint text.
  static Searchable of_command(const CommandInfo& row, std::string_view keys);
  // Another row that runs the command (a run configuration), with its own
  // label and words.
  static Searchable entry(const CommandInfo& row, std::string_view label,
                          const std::vector<std::string>& words);

  // Nothing when the entry does not match the query, else its score.
  std::optional<std::uint32_t> score(const Query& query) const;
};

struct Candidate {
  // Position in the recently run commands (0 = most recent).
  std::optional<std::uint32_t> recent;
  Searchable searchable;
  // Why the command cannot run now.
  std::optional<std::string> disabled;
};

// The indices of the candidates to show, in display order.
std::vector<std::size_t> rank(const std::vector<Candidate>& candidates, const Query& query);

}  // namespace vem::workbench::palette
