#pragma once

// What travels between a window and its "vem-io" and "vem-parse" workers when
// files are opened, saved, checked against the disk and read again, and the
// window's bookkeeping of those jobs. A worker job never touches a document:
// it owns copies, and its answer comes back as one boxed message payload.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/encoding/text_encoding.h"
#include "core/error/core_error.h"
#include "core/lsp/position_encoding.h"
#include "core/workspace/file_version.h"
#include "core/workspace/workspace.h"
#include "editor/syntax/ts/parse_job.h"
#include "workbench/documents/open_document.h"
#include "workbench/session/message.h"

namespace vem::workbench::session {

// Why a text file cannot be opened.
struct LoadError {
  enum class Kind : std::uint8_t { NotText, TooLarge, Failed };
  Kind kind = Kind::Failed;
  std::string text;        // the failure's display text
  std::uint64_t size = 0;  // TooLarge: the file's size in bytes

  static LoadError from(const core::CoreError& error);
};

// The answer of an open's read job (FileLoaded).
struct FileLoaded final : SeamPayload {
  std::string path;
  std::variant<std::unique_ptr<documents::Loaded>, LoadError> result;
};

// Reads a project file as opening it does, on the worker that runs the job:
// decoded and built into a document, or why it cannot be opened.
std::variant<std::unique_ptr<documents::Loaded>, LoadError> read_for_opening(
    const core::workspace::Workspace& workspace, const std::string& path, std::uint64_t tab_size,
    bool insert_spaces);

// The answer of a background parse (ParseFinished), matched by document id.
struct Parsed final : SeamPayload {
  std::uint64_t document = 0;
  std::string path;
  editor::syntax::ts::ParseResult result;
};

// Why a write failed.
struct SaveError {
  enum class Kind : std::uint8_t { ChangedOnDisk, Failed };
  Kind kind = Kind::Failed;
  std::string text;  // Failed: the failure's display text

  static SaveError from(const core::CoreError& error);
};

// "Nothing of this kind was written" in the written fields of Saved.
inline constexpr std::uint8_t kNotWritten = 2;

// The answer of a write job (DocumentSaved). The document is found again by
// its id, so a rename or move while the write ran still ends its save.
struct Saved final : SeamPayload {
  std::uint64_t document = 0;
  std::uint64_t saved_version = 0;  // the undo history's version that was written
  core::encoding::TextEncoding written_encoding = core::encoding::TextEncoding::Utf8;
  std::uint8_t written_bom = kNotWritten;           // a pending conversion's BOM flag
  std::uint8_t written_line_endings = kNotWritten;  // 1 CRLF, 0 LF after a change
  std::string path;                                 // the path the write went to
  std::variant<core::workspace::FileVersion, SaveError> result;
};

// The answer of one disk check.
struct DiskCheck {
  std::optional<core::workspace::FileVersion> version;  // none: the file is gone
  std::optional<core::workspace::FileText> text;        // read only when the hash differs
};

struct DiskChecked final : SeamPayload {
  std::string path;
  std::variant<DiskCheck, std::string> result;
};

// The answer of reading a document's file again in a given encoding.
struct ReloadedAs final : SeamPayload {
  std::uint64_t revision = 0;  // the document's text revision when asked
  std::string path;
  std::variant<core::workspace::FileText, std::string> result;
};

// A chosen row of the encoding or line-ending picker.
struct EditorPick {
  enum class Kind : std::uint8_t { Reopen, Convert, LineEndings };
  Kind kind = Kind::Reopen;
  std::string label;  // Reopen, Convert: the encoding's label
  bool crlf = false;  // LineEndings

  static EditorPick reopen(std::string label) { return {Kind::Reopen, std::move(label), false}; }
  static EditorPick convert(std::string label) { return {Kind::Convert, std::move(label), false}; }
  static EditorPick line_endings(bool crlf) { return {Kind::LineEndings, {}, crlf}; }
};

// One row of the encoding or line-ending picker.
struct EditorPickRow {
  std::string label;
  std::optional<std::string> hint;
  std::optional<std::string> detail;
  EditorPick target;
};

// Where the tab of a file that has not loaded yet is to go.
struct Placement {
  std::uint64_t group = 0;
  std::optional<std::size_t> index;
  bool pinned = false;
};

// A place to put the caret once a file is open: 1-based line (0 counts as
// 1) and optional 1-based column; or, with a unit, a language server's
// 0-based line and column counted in that unit.
struct GoTo {
  std::string path;
  std::uint32_t line = 1;
  std::optional<std::uint32_t> column;
  std::optional<core::lsp::PositionEncoding> unit;
};

// What became of a request to write a document.
enum class WriteStart : std::uint8_t {
  Queued,    // a write job is on its way
  Deferred,  // it waits for a write in flight or a file operation
  Refused,   // nothing is written: no workspace, no such document, read-only
};

// The window's bookkeeping of reads, writes and autosave.
struct DocumentIoState {
  using Instant = std::chrono::steady_clock::time_point;
  std::set<std::string> loading;
  std::map<std::string, Placement> placements;
  std::vector<std::pair<std::string, std::string>> moved_while_loading;
  // Saves asked for while the document's write was in flight, by document
  // id; true when one of them was an explicit overwrite.
  std::map<std::uint64_t, bool> queued_saves;
  // Since when the unsaved text of a document (by id) has existed: its text
  // revision and the time.
  std::map<std::uint64_t, std::pair<std::uint64_t, Instant>> autosave_timers;
  std::optional<GoTo> pending_goto;
  bool focused = true;
  bool was_focused = true;

  // The project closed: what belonged to its files goes.
  void forget_project() {
    loading.clear();
    placements.clear();
    moved_while_loading.clear();
    queued_saves.clear();
    autosave_timers.clear();
    pending_goto.reset();
  }
};

}  // namespace vem::workbench::session
