#pragma once

// The watcher a window keeps for its open workspace: a subscription on the
// process-wide hub, or a debouncer of its own when the root overlaps a root
// the hub already watches (the same folder, a folder inside it or around it).
// Dropping it stops the watch.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "core/error/core_error.h"
#include "core/watch/debouncer.h"
#include "core/watch/subscriber.h"

namespace vem::core::watch {

class WorkspaceWatcher {
 public:
  // Subscribes on the hub, or starts an own watcher when the root overlaps a
  // hub root. Failures are CoreError::Other with the exact text to show:
  // "cannot create watcher: {}" or "cannot watch {}: {}". Batches may arrive
  // on the debouncer's thread before this returns.
  static Result<WorkspaceWatcher> start(std::string workspace_id, std::filesystem::path root,
                                        BatchCallback callback);
  // A debouncer for this root alone.
  static Result<WorkspaceWatcher> start_own(std::string workspace_id, std::filesystem::path root,
                                            BatchCallback callback);

  WorkspaceWatcher(WorkspaceWatcher&& other) noexcept;
  WorkspaceWatcher& operator=(WorkspaceWatcher&& other) noexcept;
  WorkspaceWatcher(const WorkspaceWatcher&) = delete;
  WorkspaceWatcher& operator=(const WorkspaceWatcher&) = delete;
  ~WorkspaceWatcher();

  // True for a watcher with a debouncer of its own.
  bool is_own() const { return std::holds_alternative<Own>(kind_); }

 private:
  struct Own {
    std::unique_ptr<Debouncer> debouncer;
  };
  struct OnHub {
    std::filesystem::path root;
    std::uint64_t id = 0;
  };
  struct Stopped {};
  using Kind = std::variant<Stopped, Own, OnHub>;

  explicit WorkspaceWatcher(Kind kind) : kind_(std::move(kind)) {}
  void stop();

  Kind kind_;
};

}  // namespace vem::core::watch
