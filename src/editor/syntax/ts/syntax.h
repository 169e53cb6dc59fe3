#pragma once

// The syntax state of one document: its language's shared grammar, a parser
// of its own and the tree of the text as last parsed. Used by one thread at a
// time.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "editor/syntax/highlight.h"
#include "editor/syntax/language.h"
#include "editor/syntax/text_edit.h"
#include "editor/syntax/text_source.h"
#include "editor/syntax/ts/bracket_answer.h"
#include "editor/syntax/ts/grammar.h"
#include "editor/syntax/ts/parse_limits.h"
#include "editor/syntax/ts/structure_diff.h"
#include "editor/syntax/ts/tree.h"

struct TSParser;
struct TSQueryCursor;

namespace vem::editor::syntax::ts {

class Syntax {
 public:
  // Parses the whole text. None when the language's grammar could not be
  // built or the parser refuses it (a grammar of an ABI version this
  // tree-sitter does not read). A parse that reaches a limit leaves the
  // syntax without a tree.
  static std::optional<Syntax> create(Language language, const TextSource& text,
                                      const ParseLimits& limits = {});

  Syntax(Syntax&&) noexcept;
  Syntax& operator=(Syntax&&) noexcept;
  ~Syntax();

  // Brings the tree up to date after edits that the caller has already
  // applied to text, reparsing incrementally on this thread. Nothing happens
  // for no edits; without a tree the text is parsed from scratch. A reparse
  // that reaches a limit keeps the old tree, moved through the edits, and
  // says which limit it reached.
  ParseStop update(std::span<const TextEdit> edits, const TextSource& text,
                   const ParseLimits& limits = {});

  // The spans of lines [first_line, end_line) in char indices, sorted by
  // start and without overlaps. Line numbers past the end are clamped; an
  // empty range or a missing tree gives none.
  std::vector<Span> highlights(const TextSource& text, std::uint64_t first_line,
                               std::uint64_t end_line) const;

  // The partner of the bracket char at the char position, as the tree pairs
  // them: only bracket tokens that are children of one node pair, so brackets
  // inside strings and comments never do. Unknown without a tree.
  BracketAnswer bracket_pair(const TextSource& text, std::uint64_t pos) const;

  // Moves the tree through edits without reparsing, for when the reparse
  // runs elsewhere.
  void edit_tree(std::span<const TextEdit> edits);
  // Installs a tree parsed elsewhere for the current text.
  void replace_tree(Tree tree);

  // The lines where the tree's structure changed through reparses and
  // installed trees since the last call (not those where only the text
  // changed: the edits tell those). Everything when there was no tree to
  // compare with.
  std::vector<ChangedLines> take_changed_lines() { return std::exchange(changed_, {}); }
  // From here on, only changes within lines [first_line, end_line) are
  // looked for and noted, at a cost that follows those lines and the edit
  // instead of the file: the lines a screen keeps. first_line == end_line
  // looks for none. Until this is called, changes anywhere are noted.
  void watch_lines(std::uint64_t first_line, std::uint64_t end_line) {
    watched_ = {first_line, end_line};
  }

  Language language() const { return language_; }
  const std::shared_ptr<const Grammar>& grammar() const { return grammar_; }
  const std::optional<Tree>& tree() const { return tree_; }

 private:
  struct ParserDeleter {
    void operator()(TSParser* parser) const;
  };
  using Parser = std::unique_ptr<TSParser, ParserDeleter>;
  struct QueryCursorDeleter {
    void operator()(TSQueryCursor* cursor) const;
  };

  Syntax(std::shared_ptr<const Grammar> grammar, Parser parser, Language language);

  std::shared_ptr<const Grammar> grammar_;
  Parser parser_;
  // Notes where the structure of next differs from that of the current
  // tree, both for the current text.
  void note_changes(const Tree& next);

  std::optional<Tree> tree_;
  Language language_;
  std::vector<ChangedLines> changed_;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> watched_;
  // Kept from one highlights() call to the next, which only runs it again
  // over other lines: making one allocates its state every time.
  mutable std::unique_ptr<TSQueryCursor, QueryCursorDeleter> query_cursor_;
};

}  // namespace vem::editor::syntax::ts
