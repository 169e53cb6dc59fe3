#pragma once

// The editable text of one open file: the rope, the multi-cursor selection,
// the undo history, the line-ending mode, the indentation unit, the edit log
// for a language server and the lists of changes since the owner last took
// them. Used on one thread at a time; background work takes a copy of
// `text`, which shares its storage.
//
// Every change of the text goes through one of the appliers below, and each
// of them ends in apply_logged(), which changes the rope, feeds the edit log
// and appends to text_edits and char_edits. No editing operation reports an
// error: positions are clamped, and invalid edit lists are refused whole.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "editor/history/change.h"
#include "editor/history/history.h"
#include "editor/selection/selection.h"
#include "editor/sync/sync_log.h"
#include "editor/text/rope.h"

namespace vem::editor::document {

// The indentation unit used by Enter, Tab and outdent.
struct Indent {
  struct Spaces {
    std::uint32_t width;
    friend bool operator==(const Spaces&, const Spaces&) = default;
  };
  struct Tabs {
    friend bool operator==(const Tabs&, const Tabs&) = default;
  };

  Indent() : unit(Spaces{4}) {}
  Indent(Spaces s) : unit(s) {}
  Indent(Tabs t) : unit(t) {}

  // One level of indentation as text: a tab, or `width` spaces (0 counts as 1).
  std::string unit_string() const;

  std::variant<Spaces, Tabs> unit;
  friend bool operator==(const Indent&, const Indent&) = default;
};

inline constexpr std::pair<char32_t, char32_t> kDefaultBrackets[] = {
    {U'(', U')'}, {U'[', U']'}, {U'{', U'}'}};
// Auto-pair quotes: the default, the set of languages where a backtick quotes
// too (TypeScript, TSX, JavaScript, Bash, Go, Markdown), and Rust's, where a
// single quote mostly starts a lifetime.
inline constexpr char32_t kDefaultQuotes[] = {U'"', U'\''};
inline constexpr char32_t kBacktickQuotes[] = {U'"', U'\'', U'`'};
inline constexpr char32_t kDoubleQuoteOnly[] = {U'"'};

// One replacement of the chars [start, end) by text. Lists of them also carry
// edits from outside, which may be invalid and are checked where they enter.
struct Repl {
  std::string text;
  std::size_t start = 0;
  std::size_t end = 0;
};

// A run of consecutive lines that the selection touches.
struct LineBlock {
  std::size_t first = 0;
  std::size_t last = 0;
  friend bool operator==(const LineBlock&, const LineBlock&) = default;
};

enum class Motion : std::uint8_t {
  Left = 0,       // previous grapheme boundary
  Right = 1,      // next grapheme boundary
  WordLeft = 2,   // prev_word_start
  WordRight = 3,  // next_word_end
  Up = 4,         // one line up, at the goal column
  Down = 5,       // one line down, at the goal column
  PageUp = 6,     // count lines up, at the goal column
  PageDown = 7,   // count lines down, at the goal column
  LineStart = 8,  // first non-blank of the line, or the line's start when there
  LineEnd = 9,    // end of the line
  DocStart = 10,  // 0
  DocEnd = 11,    // len
};

class Document {
 public:
  // An empty document, as for a new file.
  Document() = default;

  // A document of a file's decoded text: "\r\n" becomes "\n" and `crlf`
  // remembers which ending the file mostly used.
  static Document from_disk(std::string_view text);

  // ---- text and positions ----
  std::size_t len_chars() const { return text.len_chars(); }
  // "\n" count plus one.
  std::size_t len_lines() const { return text.len_lines(); }
  // The line without its "\n"; empty at or past len_lines().
  std::string line_text(std::size_t line) const;
  // (line, char column) of the position clamped to len.
  std::pair<std::size_t, std::size_t> line_col(std::size_t pos) const;
  // The position at a line and char column, clamped to the line (before its
  // "\n") and to the last line, and moved back to a grapheme boundary.
  std::size_t pos_at(std::size_t line, std::size_t column) const;
  std::size_t display_col(std::size_t pos) const;
  std::size_t pos_at_display(std::size_t line, std::size_t display_column, bool nearest) const;

  // ---- selection ----
  // Every setter but swap_selection() seals the history, so the next edit
  // starts a new undo step; none counts as an edit.
  void set_selection(const selection::Selection& selection);
  // Installs a view's parked selection and returns the one it replaces.
  selection::Selection swap_selection(const selection::Selection& selection);
  void set_cursor(std::size_t pos, bool extend);
  void add_cursor(std::size_t pos);
  void select_all();
  void select_range(std::size_t anchor, std::size_t head);
  void select_line_at(std::size_t pos);
  void select_word_at(std::size_t pos);
  void collapse_selection();
  // The text of every non-empty range in order, joined with "\n".
  std::string selected_text() const;
  // The lines that the ranges touch, ascending; a range that ends at a line's
  // start does not touch that line.
  std::vector<std::size_t> touched_lines() const;
  void move_cursor(Motion motion, std::size_t count, bool extend);

  // ---- edits ----
  // The primitive every applier ends in.
  void apply_logged(const history::Change& change);
  // Replacements in the current text (start <= end <= len); overlapping ones
  // merge. A cursor lands after each inserted text.
  void replace(std::vector<Repl> repls, history::EditKind kind);
  // The text at every range: typing when it is one grapheme at plain cursors.
  void insert(std::string_view text);
  // Replacements from outside: reversed or out-of-range ones are dropped, and
  // the rest is always an undo step of its own.
  void replace_ranges(std::vector<Repl> repls);
  // True when the text changed; one minimal change, ranges mapped through it.
  bool replace_all(std::string_view new_text);
  // Whether the edits are all within the text and do not overlap.
  bool can_apply_edits(const std::vector<Repl>& edits) const;
  // External edits relative to the current text, applied as a whole or not at
  // all; false when refused.
  bool apply_edits(std::vector<Repl> edits);
  // Changes applied in sequence, with every range mapped through each.
  void apply_mapped(std::vector<history::Change> changes);
  // Changes applied in sequence, then the given selection installed.
  void apply_placed(std::vector<history::Change> changes, const selection::Selection& selection);
  bool undo();
  bool redo();

  // ---- typing ----
  // Types at every range. One char auto-pairs a bracket or quote (or wraps a
  // selection in it) and steps over a closer that pairing put there; any
  // other text, such as an input method's commit, goes in unchanged.
  void type_text(std::string_view typed);
  // Enter at every range: a line break followed by the indentation of the
  // text before the cursor, one unit deeper after an opening bracket.
  void insert_newline();
  // The indentation unit that the first 2000 lines use, when they tell.
  std::optional<Indent> detect_indent() const;

  // ---- deleting, indenting and commenting ----
  // Each is one undo step; cursors with nothing to delete are dropped when
  // another range deletes.
  void delete_forward();
  // Backspace: spaces back to the previous indentation stop, and an
  // auto-inserted closer together with the char before the cursor.
  void delete_backward();
  void delete_word_forward();
  void delete_word_backward();
  // Tab (the unit itself is the `indent` field): indents every touched line
  // when a range spans lines, else puts indentation text at every range.
  void indent_selection();
  // Shift+Tab: removes up to one unit of leading blanks from every touched line.
  void outdent();
  // Comments the touched lines that hold text, or uncomments them when all are.
  void toggle_line_comment(std::string_view token);
  void toggle_block_comment(std::string_view open, std::string_view close);

  // ---- lines and cursors ----
  // Runs of consecutive touched lines, ascending.
  std::vector<LineBlock> line_blocks() const;
  // Duplicates every block; the ranges follow the lower copy when down.
  void copy_lines(bool up);
  // Swaps every block with the line above (below); blocks at the edge stay.
  void move_lines(bool up);
  void insert_line_above();
  void insert_line_below();
  // The next three set the selection without an undo step and without
  // sealing the history.
  // A range per line between the two lines, at the two display columns.
  void select_column(std::uint64_t anchor_line, std::uint64_t anchor_column,
                     std::uint64_t head_line, std::uint64_t head_column);
  // A cursor on the line above (below) every range, at its goal column.
  void add_cursors_vertical(bool up);
  // Selects the words at the cursors, or adds the next occurrence of the
  // primary range's text; false when the selection stays as it was.
  bool add_next_occurrence();

  // ---- clipboard ----
  // The selected text, or with only cursors their whole lines.
  std::string copy_text() const;
  // What copy_text() gives, removed from the text.
  std::string cut();
  // One line per range when the line count matches the range count, else the
  // whole text at every range.
  void paste(std::string_view clipboard);

  // Starts (afresh) or stops the edit log for a language server.
  void track_sync(bool enabled);

  // ---- state; the owner reads these and sets the settings among them ----
  history::History history;
  Indent indent;
  selection::Selection selection;
  std::vector<history::TextEdit> text_edits;  // taken and emptied by the owner
  std::vector<history::CharEdit> char_edits;  // taken and emptied by the owner
  std::uint64_t auto_closers_stamp = 0;       // edit_count when auto_closers was updated
  std::vector<std::uint64_t> auto_closers;    // closers inserted by auto-pairing
  std::optional<sync::SyncLog> sync;
  text::Rope text;  // changed only through the appliers
  std::span<const std::pair<char32_t, char32_t>> brackets = kDefaultBrackets;
  std::span<const char32_t> quotes = kDefaultQuotes;
  std::uint64_t tab_size = 4;
  std::uint64_t edit_count = 0;  // one per operation that changes the text
  bool crlf = false;             // the file is written back with "\r\n"

 private:
  // The position clamped to len and moved back to the start of the grapheme
  // that holds it.
  std::size_t align(std::size_t pos) const;
  selection::Selection aligned(const selection::Selection& selection) const;
  // The range's ends clamped to len, goals kept.
  std::vector<selection::Range> clamped(const selection::Selection& selection) const;
  // replace() without the repls that would change nothing, so that ranges
  // with nothing to do leave no empty change behind.
  void replace_active(std::vector<Repl> repls, history::EditKind kind);
};

}  // namespace vem::editor::document
