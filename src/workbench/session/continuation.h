#pragma once

// What a window does once the user confirmed a question or passed a guard
// question. The cases of the window and project lifecycle and of the trash are
// carried out here; every other case belongs to a subsystem that has not
// landed yet and travels as a Deferred case with its boxed payload.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "workbench/session/message.h"

namespace vem::workbench::session {

namespace next {
struct CloseProject {};
// Replace the project, dropping the unsaved documents once every question
// has been answered.
struct SwitchProjectDiscarding {
  std::filesystem::path path;
};
struct OpenProjectHere {
  std::filesystem::path path;
};
struct CloseProjectWithAgents {};
// Replace the project although agents run; `discard` drops the unsaved
// documents first (the unsaved question was answered with Discard).
struct SwitchProjectWithAgents {
  std::filesystem::path path;
  bool discard = false;
};
struct OpenFolderOrRepository {
  std::filesystem::path chosen;
  std::filesystem::path repository;
};
struct QuitWindow {};
struct QuitWithAgents {};
struct TrashEntry {
  std::string path;
  bool folder = false;
};
struct TrashEntries {
  std::vector<TrashEntry> entries;
};
// Remove the project's lines from the Run Anything history.
struct ClearRunHistory {
  std::string project;  // the project's key in the history
};
// Let the project's tests run from now on, then run the choice (none: only
// the discovery). The tests choice is the test runner's.
struct AuthorizeTests {
  std::shared_ptr<SeamPayload> choice;
};
// Close these tabs once the unsaved-changes question was answered or their
// documents were saved; tabs closed meanwhile are skipped.
struct CloseViews {
  std::vector<std::uint64_t> views;
};
// Allow the project's language tools: the answer is remembered for the
// project; any other answer leaves them off in this window.
struct TrustLanguageTools {};
// Apply the multi-file edit plan that waits in the window (the rename
// preview's Apply).
struct ApplyEditPlan {};
// A case of another subsystem: its number and its payload, handed over when
// that subsystem lands.
struct Deferred {
  std::uint8_t number = 0;
  std::shared_ptr<SeamPayload> payload;
};
}  // namespace next

using Continuation =
    std::variant<next::CloseProject, next::SwitchProjectDiscarding, next::OpenProjectHere,
                 next::CloseProjectWithAgents, next::SwitchProjectWithAgents,
                 next::OpenFolderOrRepository, next::QuitWindow, next::QuitWithAgents,
                 next::TrashEntries, next::ClearRunHistory, next::AuthorizeTests, next::CloseViews,
                 next::TrustLanguageTools, next::ApplyEditPlan, next::Deferred>;

// The number a case has in the continuation table.
std::uint8_t case_number(const Continuation& next);

}  // namespace vem::workbench::session
