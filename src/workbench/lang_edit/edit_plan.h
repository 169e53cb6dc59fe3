#pragma once

// A multi-file edit on its way from the checks to the commit, and what the
// window keeps of the plans that wait: for their closed files to be read on
// "vem-io", for the checked-out commit to be read on "vem-async", or for the
// answer of the preview dialog. Workers never hold a plan: they answer with
// its id, and the plan is looked up again on the UI thread.

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/lsp/position_encoding.h"
#include "core/lsp/types/workspace_edit.h"
#include "editor/document/document.h"
#include "workbench/documents/open_document.h"
#include "workbench/lang_edit/edit_purpose.h"
#include "workbench/session/message.h"

namespace vem::workbench::lang_edit {

// At most this many text edits in one workspace edit, and this many files
// that are not open; a URI is cut to this many characters in a reason.
inline constexpr std::size_t kMaxTextEdits = 100000;
inline constexpr std::size_t kMaxClosedFiles = 100;
inline constexpr std::size_t kMaxUriChars = 200;

// The edits of a file that was open when the plan was made, with the
// document's text version then.
struct OpenEdits {
  std::uint64_t document = 0;
  std::uint64_t version = 0;
  std::string path;
  std::vector<core::lsp::types::TextEdit> edits;
};

// The edits of a file that was not open.
struct ClosedEdits {
  std::string path;
  std::vector<core::lsp::types::TextEdit> edits;
};

// A closed file after its read, ready to become an open document.
struct LoadedFile {
  std::string path;
  documents::Loaded loaded;
};

struct EditPlan {
  std::vector<OpenEdits> open_edits;
  std::vector<ClosedEdits> closed_edits;
  std::vector<LoadedFile> loaded;  // empty until the closed files are read
  EditPurpose purpose;
  std::uint64_t id = 0;
  core::lsp::PositionEncoding encoding = core::lsp::PositionEncoding::Utf16;
};

// One file of a checked plan: an open document (its index in the window's
// document list) or a loaded closed file (its index in `loaded`), with its
// edits in characters, sorted by (start, end).
struct Ready {
  enum class Target : std::uint8_t { Open, Closed };
  Target target = Target::Open;
  std::size_t index = 0;
  std::vector<editor::document::Repl> edits;
};

// Why a step refuses a plan: a sentence part, lower case, no final period.
using Reason = std::string;

// One closed file as the read job gives it: the loaded file, or the display
// text of the error.
using ReadResult =
    std::pair<std::string, std::variant<std::unique_ptr<documents::Loaded>, std::string>>;

// The commit checked out: its id, none when nothing is checked out, or the
// error's text.
using HeadResult = std::expected<std::optional<std::string>, std::string>;

// The payload of Message EditFilesRead: the plan's id and every closed file
// in the order asked.
struct EditFilesRead final : session::SeamPayload {
  std::uint64_t plan = 0;
  std::vector<ReadResult> files;
};

// The payload of Message EditHeadRead.
struct EditHeadRead final : session::SeamPayload {
  std::uint64_t plan = 0;
  HeadResult head;
};

// The window's plans: those waiting for a worker by id, the one the preview
// dialog shows, and the id counter (it only grows).
struct EditPlans {
  std::map<std::uint64_t, EditPlan> waiting;
  std::optional<EditPlan> pending;
  std::uint64_t last_id = 0;
};

}  // namespace vem::workbench::lang_edit
