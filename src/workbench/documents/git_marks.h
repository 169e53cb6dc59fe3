#pragma once

// The git change marks of an open document: its lines that differ from the
// file's content in HEAD, kept current by the window's tick (the committed
// text read once per HEAD commit and path, the marks computed on the diff
// worker after a pause in typing) and shifted with every edit meanwhile.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/changes/changes.h"
#include "editor/history/change.h"
#include "editor/text/rope.h"

namespace vem::workbench::documents {

struct GitMarks {
  std::optional<std::chrono::steady_clock::time_point> edited_at;
  // The changes of the text against its committed version, sorted by line,
  // that committed text, and the document's edit count they were computed
  // for: the gutter, the change preview and reverting a change read them.
  std::vector<editor::changes::LineChange> changes;
  std::optional<editor::text::Rope> base;
  std::optional<std::uint64_t> version;
  // "HEAD id:repository path" of the committed text in `base`; set without
  // a text when the file has no readable version in HEAD.
  std::optional<std::string> base_key;
  std::optional<std::string> reading;    // the key of the read in flight
  std::optional<std::uint64_t> pending;  // the edit count of the computation in flight

  // After every edit: marks below a change of line count move with it at
  // once; marks the edit touches stay until the recomputation.
  void follow(std::span<const editor::history::TextEdit> edits,
              std::chrono::steady_clock::time_point now);
  // Whether the changes belong to the document's text as it is.
  bool current(std::uint64_t edit_count) const { return version && *version == edit_count; }
};

}  // namespace vem::workbench::documents
