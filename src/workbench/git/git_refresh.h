#pragma once

// The window's git status refresh: each run reads the repository holding
// the project (asking `git --version` only until the window knows whether
// git runs) and its answer rebuilds the window's GitState.

#include <filesystem>
#include <memory>

#include "workbench/git/git_state.h"
#include "workbench/session/seams.h"

namespace vem::workbench::git {

class GitRefresh final : public session::GitStatus {
 public:
  core::Awaitable<void> refresh(std::filesystem::path root, std::uint64_t epoch,
                                session::Inbox inbox) override;
  void apply(std::unique_ptr<session::SeamPayload> loaded) override;
  const GitState* state() const override { return &state_; }
  void reset() override { state_.reset(); }

 private:
  GitState state_;
};

}  // namespace vem::workbench::git
