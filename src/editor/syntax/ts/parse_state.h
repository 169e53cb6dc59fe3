#pragma once

// How a document's syntax tree follows its edits. A text of at most 256 KiB is
// reparsed in place after every edit, within a small part of a frame. For a
// larger text, a reparse that ran out of that time, or while a reparse is out
// on the worker, edits only move the current tree (which highlights keep
// using) and are kept as pending; the owner then sends a full reparse of a
// snapshot to the worker, one at a time, and the returning tree gets the
// edits made since the snapshot replayed onto it before it replaces the
// document's tree.
//
// Every parse is bounded in time and memory. A newer edit calls off the job
// out (unless it parses from scratch: its tree is what every later reparse
// builds on), and so do cancel() and the state's end, when the document or
// its window closes. A job that reaches a limit leaves the last good tree in
// place, is logged, and is tried again after the next edit.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "editor/syntax/text_edit.h"
#include "editor/syntax/text_source.h"
#include "editor/syntax/ts/highlight_cache.h"
#include "editor/syntax/ts/parse_job.h"
#include "editor/syntax/ts/parse_limits.h"
#include "editor/syntax/ts/syntax.h"

namespace vem::editor::syntax::ts {

class ParseState {
 public:
  static constexpr std::size_t kInPlaceLimit = 262144;

  // None for a plain-text document. A document whose language changes, or
  // whose syntax is rebuilt, gets a new ParseState: a tree that comes back
  // for the old one is then dropped. A syntax without a tree (its first
  // parse was cut short) asks for a parse on the worker at once.
  explicit ParseState(std::optional<Syntax> syntax);
  ParseState(ParseState&& other) noexcept = default;
  ParseState& operator=(ParseState&& other) noexcept;
  // Calls off the job out.
  ~ParseState();

  const std::optional<Syntax>& syntax() const { return syntax_; }
  // Set after edits that were not reparsed in place.
  bool needs_parse() const { return needs_parse_; }
  bool parse_out() const { return out_.has_value(); }
  // Why the last parse on the worker ended without a tree, if it did.
  ParseStop last_stop() const { return last_stop_; }

  // Follows edits that the caller has already applied to text.
  void apply_edits(std::span<const TextEdit> edits, const TextSource& text);

  // The spans of the lines on screen, as Syntax::highlights gives them,
  // querying again only the lines that edits and reparses changed since the
  // last call. Empty for plain text.
  std::vector<Span> highlights(const TextSource& text, std::uint64_t first_line,
                               std::uint64_t end_line);

  // When a parse is needed and none is out: the request for the worker, with
  // a copy of the current (already edited) tree and the snapshot, which must
  // hold the text as it is now. Edits made from here on wait for its tree.
  std::optional<ParseRequest> start_parse(std::unique_ptr<const TextSource> snapshot);

  // Takes the worker's answer. A tree for the job this state waits for gets
  // the pending edits replayed and becomes the document's tree, and another
  // parse is asked for when there were any; any other tree is released
  // unused. True when the answer was taken.
  bool finish_parse(ParseResult result);

  // Calls off the job out, for a document or window that is closing; its
  // answer still comes back, without a tree.
  void cancel();

  // Fixed limits for the parses on this thread and on the worker, in place
  // of those sized by the text.
  void set_limits(const ParseLimits& interactive, const ParseLimits& background) {
    interactive_ = interactive;
    background_ = background;
  }

 private:
  std::optional<Syntax> syntax_;
  HighlightCache cache_;
  std::vector<TextEdit> pending_;
  bool needs_parse_ = false;
  // Set when a reparse on this thread ran out of time; edits go to the worker
  // until it brings a tree back.
  bool background_only_ = false;
  ParseStop last_stop_ = ParseStop::None;
  std::optional<std::uint64_t> out_;  // ticket of the job out
  ParseCancel out_cancel_;
  bool out_from_scratch_ = false;
  std::size_t out_bytes_ = 0;
  std::optional<ParseLimits> interactive_;
  std::optional<ParseLimits> background_;
};

}  // namespace vem::editor::syntax::ts
