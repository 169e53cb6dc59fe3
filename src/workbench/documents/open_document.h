#pragma once

// One file of the project open in a window: its text, syntax tree, language
// server state, change marks, line marks, and the editing state of every
// editor view (tab) that shows it.
//
// Exactly one view is bound at a time: its selection, folds, find scope,
// scroll request, popups and snippet session live in the document, where the
// editing commands read and change them. Every other view keeps its state
// parked in a ViewSlot. After every change of `doc`'s text, from whatever
// source, after_edit() must run before anything reads the document's
// positions: it carries every kept position through the edits and keeps the
// syntax tree current.
//
// Positions use three units, named with every field: chars (the Document's
// positions), bytes (UTF-8 offsets: the tree, diagnostics, tokens, hints,
// lenses, find scopes) and zero-based lines.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/encoding/text_encoding.h"
#include "core/workspace/file_version.h"
#include "editor/diff/diff.h"
#include "editor/document/document.h"
#include "editor/folding/folds.h"
#include "editor/selection/selection.h"
#include "editor/snippet/session.h"
#include "editor/syntax/highlight.h"
#include "editor/syntax/language.h"
#include "editor/syntax/ts/parse_state.h"
#include "editor/syntax/ts/syntax.h"
#include "workbench/compare/compare.h"
#include "workbench/documents/completion.h"
#include "workbench/documents/doc_lang.h"
#include "workbench/documents/git_marks.h"
#include "workbench/documents/line_marks.h"
#include "workbench/documents/position_rules.h"

namespace vem::workbench::documents {

using ViewId = std::uint64_t;

// Document ids: unique across every window of the process, never reused, so
// a parse answer for a document that was closed and opened again is known.
inline std::atomic<std::uint64_t> NEXT_ID{1};

enum class DiskState : std::uint8_t { InSync = 0, Changed = 1, Deleted = 2 };

// The popups of one view.
struct Popups {
  std::optional<SignatureTip> signature;
  std::optional<Completion> completion;
  std::optional<Hover> hover;
  std::optional<ServerList> server_list;
};

// The parked state of a view that is not bound.
struct ViewSlot {
  std::optional<ByteScope> find_scope;
  std::optional<std::uint64_t> scroll_to;
  std::uint64_t top_line = 0;
  bool reveal = false;
  editor::folding::Folds folds;
  std::optional<editor::snippet::SnippetSession> snippet;
  editor::selection::Selection selection;
  Popups popups;
};

// Text that an outside writer changed on disk and that was loaded into the
// document, shown highlighted until the next edit.
struct ExternalChange {
  std::vector<editor::diff::Range> added;  // chars of the new text
  std::uint64_t first_line = 0;            // inclusive, lines of the new text
  std::uint64_t last_line = 0;

  friend bool operator==(const ExternalChange&, const ExternalChange&) = default;
};

// A file read and prepared on the IO worker, ready to become an open document.
struct Loaded {
  editor::document::Document doc;
  std::optional<editor::syntax::ts::Syntax> syntax;
  std::optional<editor::syntax::Language> language;
  core::workspace::FileVersion version;
  bool bom = false;
  bool fallback = false;  // set by the reading job
  core::encoding::TextEncoding encoding = core::encoding::TextEncoding::Utf8;  // idem

  // The expensive part of opening: text model, indentation, language and the
  // first full parse. Runs on the IO worker.
  static Loaded build(const std::string& path, std::string_view text, bool bom,
                      core::workspace::FileVersion version, std::uint64_t tab_size,
                      bool insert_spaces);
};

// The quote characters that auto-pair in a language.
std::span<const char32_t> quotes_of(editor::syntax::Language language);

// How the code editor settles cursors that motion left on hidden lines.
enum class SettleMode : std::uint8_t { Up, Down, Reveal };

class OpenDocument {
 public:
  OpenDocument(std::string path, Loaded loaded);
  OpenDocument(OpenDocument&&) noexcept = default;
  OpenDocument& operator=(OpenDocument&&) noexcept = default;

  // ---- views ----
  void add_view(ViewId view);
  void bind(ViewId view);
  // The number of views left.
  std::size_t remove_view(ViewId view);
  // The bound view first, then the parked ones in slot order.
  std::vector<ViewId> views() const;
  // Exchanges every per-view field with the slot.
  void swap_slot(ViewSlot& slot);

  // ---- edits, parsing and highlighting ----
  void after_edit();
  // The parse the worker is to run now, if one is due.
  std::optional<editor::syntax::ts::ParseRequest> start_parse();
  // Installs the answer of a background parse; a stale one is dropped.
  void finish_parse(editor::syntax::ts::ParseResult result);
  bool parsing() const { return parse_.parse_out(); }
  bool needs_parse() const { return parse_.needs_parse(); }
  const std::optional<editor::syntax::ts::Syntax>& syntax() const { return parse_.syntax(); }
  // Spans of the lines [first_line, end_line) in chars, semantic tokens over
  // the tree's colours.
  std::vector<editor::syntax::Span> highlights(std::uint64_t first_line, std::uint64_t end_line);

  // ---- the file ----
  void set_path(std::string new_path);
  std::optional<ExternalChange> apply_disk_content(std::string_view text,
                                                   core::workspace::FileVersion new_version,
                                                   bool new_bom);
  // The dirty rule: unsaved edits, a pending encoding conversion or a changed
  // line-ending mode.
  bool dirty() const {
    return doc.history.dirty() || pending_encoding.has_value() || line_endings_changed;
  }

  // ---- folding ----
  // The bound view's folds. Regions come from the server's folding regions
  // when it sent some, else from the indentation at the document's tab
  // width. Every change of `folds` bumps `generation`.
  bool can_fold(std::uint64_t line) const;
  // Unfolds a region starting at the line, else folds the one that starts
  // there; selection ends that it hides go to the end of its first line.
  bool toggle_fold(std::uint64_t line);
  // Folds the nearest enclosing region of the primary cursor not yet folded.
  bool fold_at_cursor();
  bool unfold_at_cursor();
  // Expands everything, then folds every region of the level (1 without
  // by_level) except those whose body holds a cursor; the number folded.
  std::size_t fold_level(bool by_level, std::uint64_t level);
  // Expands every collapsed region of the bound view.
  bool unfold_all();
  // Moves cursors off hidden lines after a motion, or opens the folds that
  // hide them.
  void settle_folds(SettleMode mode);

  // ---- completion and snippets ----
  // The bound view's popup while it is valid: the text unchanged since it
  // opened and a single cursor where it opened.
  const Completion* completion_popup() const;
  // Opens a popup of the server's list or of buffer words at the cursor; may
  // queue a completion request in `lang`.
  bool suggest(bool explicit_request);
  // The server's answer to a request made at the char position.
  void set_server_list(std::uint64_t pos, std::vector<ServerItem> items, bool incomplete);
  bool show_server_list(std::optional<Completion> previous);
  // ±1 wraps around; larger steps stop at the ends.
  void completion_select(std::int64_t step);
  // Inserts the chosen label or server item (a snippet starts a session).
  bool accept_completion(bool use_index, std::size_t index);
  // Selects the current tab stop; a stop with choices opens them as a popup.
  void select_snippet_stop();
  // Tab: the next stop, or the end of the session at its final place.
  bool snippet_next();
  bool snippet_end();

  // ---- fields ----
  std::uint64_t id = 0;
  std::string path;  // project-relative, "/" separators
  std::string name;  // after the last "/"
  editor::document::Document doc;
  std::optional<editor::syntax::Language> language;
  core::workspace::FileVersion version;
  core::encoding::TextEncoding encoding = core::encoding::TextEncoding::Utf8;
  bool bom = false;
  bool fallback = false;
  std::optional<std::pair<core::encoding::TextEncoding, bool>> pending_encoding;
  bool line_endings_changed = false;
  DiskState disk_state = DiskState::InSync;
  bool saving = false;
  std::optional<std::uint64_t> failed_save;
  bool read_only = false;
  std::uint64_t generation = 0;
  DocLang lang;
  GitMarks git_marks;
  DocBookmarks bookmarks;
  DocBookmarks breakpoints;
  std::optional<ExternalChange> external_change;
  // The comparison the compare view shows instead of the plain editor.
  std::unique_ptr<compare::Compare> compare;

  // The bound view.
  std::optional<ViewId> bound_view;
  std::vector<std::pair<ViewId, ViewSlot>> slots;
  std::optional<ByteScope> find_scope;
  std::optional<std::uint64_t> scroll_to;
  std::uint64_t top_line = 0;
  bool reveal = false;
  editor::folding::Folds folds;
  std::optional<editor::snippet::SnippetSession> snippet;
  std::optional<Completion> completion;

 private:
  // Replaces the syntax for a new language (none: plain text), dropping any
  // parse out for the old one.
  void reset_syntax(std::optional<editor::syntax::Language> new_language);
  // Sets the selection with remembered columns cleared.
  void place(std::vector<editor::selection::Range> ranges, std::size_t primary);
  // The fold regions: the server's when it sent some, else the indentation's.
  std::vector<editor::folding::FoldRegion> fold_regions() const;
  bool completion_valid(const Completion& popup) const;
  // The value of a snippet variable for a replaced range starting at start;
  // none for a variable the editor does not know.
  std::optional<std::string> snippet_variable(std::string_view variable, std::uint64_t start) const;

  editor::syntax::ts::ParseState parse_{std::nullopt};
};

}  // namespace vem::workbench::documents
