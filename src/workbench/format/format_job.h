#pragma once

// The formatting jobs of a window: at most one per open document, kept by
// document id while a formatter program runs or a language server is asked.
// A job ends with its result (only a result for the text version it started
// from counts), with the server's time-out, or silently when its document
// closes. Jobs live on the UI thread only; the program's run on the async
// runtime reaches the window through a FormatFinished message.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/lsp/position_encoding.h"
#include "core/lsp/types/workspace_edit.h"
#include "core/process/cancel.h"
#include "workbench/session/message.h"

namespace vem::workbench::format {

using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;

// How long a language server has to answer a formatting request.
inline constexpr std::chrono::seconds kServerAnswerTime{15};
// The time the line diff of a formatter's text may take on the UI thread.
inline constexpr std::chrono::milliseconds kDiffBudget{300};
// The failure text of a run whose cancel token was fired.
inline constexpr std::string_view kCancelled = "cancelled";
// The job label of a language server's formatting.
inline constexpr std::string_view kServerLabel = "The language server";

struct Job {
  std::string label;  // who formats, for messages
  // Only for a language server's job: when it stops waiting for the answer.
  std::optional<Instant> deadline;
  std::uint64_t version = 0;  // the document's text version at the start
  // Only for a program run: firing it ends the formatter's child.
  std::optional<core::process::Cancel> cancel;
  bool save_after = false;  // write the document when the job ends, whatever the outcome
};

// By document id; a document is being formatted exactly while it has an entry.
using Jobs = std::unordered_map<std::uint64_t, Job>;

namespace result {
// A formatter program's whole new text.
struct Text {
  std::string text;
  friend bool operator==(const Text&, const Text&) = default;
};
// A language server's edits, in the server's position unit.
struct Edits {
  std::vector<core::lsp::types::TextEdit> edits;
  core::lsp::PositionEncoding encoding = core::lsp::PositionEncoding::Utf16;
  friend bool operator==(const Edits&, const Edits&) = default;
};
// Why nothing came: shown after "{} was not formatted. ".
struct Failed {
  std::string why;
  friend bool operator==(const Failed&, const Failed&) = default;
};
}  // namespace result

using FormatResult = std::variant<result::Text, result::Edits, result::Failed>;

// The Message payload of a formatter program's run (kind FormatFinished; the
// message's epoch is the workspace generation at the job's start).
struct FormatFinished final : session::SeamPayload {
  std::uint64_t document = 0;
  std::uint64_t version = 0;
  FormatResult result;  // Text or Failed
};

}  // namespace vem::workbench::format
