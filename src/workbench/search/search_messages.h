#pragma once

// The payloads of the window messages that Find and Replace in Files send to
// their own window from the engine's threads, the detection thread and the
// IO worker.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/search/file_matches.h"
#include "core/search/replace.h"
#include "core/search/rg_detect.h"
#include "core/search/search_event.h"
#include "workbench/session/message.h"

namespace vem::workbench::search {

struct RipgrepAnswer final : session::SeamPayload {
  std::string configured;  // the trimmed setting the detection ran for
  core::search::rg::Detected result;
  RipgrepAnswer(std::string path, core::search::rg::Detected detected)
      : configured(std::move(path)), result(std::move(detected)) {}
};

struct SearchUpdate final : session::SeamPayload {
  std::uint64_t generation = 0;
  core::search::SearchEvent event;
  SearchUpdate(std::uint64_t gen, core::search::SearchEvent e)
      : generation(gen), event(std::move(e)) {}
};

struct BufferMatches final : session::SeamPayload {
  std::uint64_t generation = 0;
  std::vector<std::pair<core::search::FileMatches, std::uint64_t>> files;  // with the version
};

struct ReplacePlanned final : session::SeamPayload {
  std::uint64_t generation = 0;
  std::vector<std::pair<std::string, core::search::replace::Planned>> files;
};

// The writing job's answer: what it wrote, or the refusals of its check pass
// when it wrote nothing.
using WriteOutcome =
    std::variant<core::search::replace::ApplyReport, std::vector<core::search::replace::Refused>>;

struct ReplaceApplied final : session::SeamPayload {
  std::uint64_t generation = 0;
  WriteOutcome outcome;
};

struct ReplaceUndone final : session::SeamPayload {
  core::search::replace::ApplyReport report;
  std::size_t documents_undone = 0;
  std::vector<std::string> left;  // "{} (edited since)" texts of documents
};

}  // namespace vem::workbench::search
