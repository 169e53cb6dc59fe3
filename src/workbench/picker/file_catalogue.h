#pragma once

// The window's file catalogue: built from scratch on a "search-catalog"
// thread of its own, kept current from the file watcher's change batches on
// the window's "vem-io" worker, and built again when the changes cannot be
// applied in place (a rescan, an ignore file) or the watcher settled after
// the build began. A build's answer carries the workspace epoch and the
// build's generation; answers of superseded builds are dropped. UI thread
// only, except the build and the update jobs.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/search/catalog.h"
#include "workbench/session/inbox.h"
#include "workbench/session/io_worker.h"
#include "workbench/session/message.h"
#include "workbench/session/thread_starter.h"

namespace vem::workbench::picker {

using core::search::catalog::Catalog;
using core::search::catalog::CatalogOptions;

// The answer of a finished build: its generation (the epoch rides on the
// message).
struct CatalogBuiltPayload final : session::SeamPayload {
  explicit CatalogBuiltPayload(std::uint64_t generation_) : generation(generation_) {}
  std::uint64_t generation = 0;
};

// What a build and an update job need of the window.
struct CatalogueContext {
  std::filesystem::path root;
  CatalogOptions options;
  std::uint64_t epoch = 0;
  session::Inbox inbox;
  session::ThreadStarter starter;
  session::IoWorker* io = nullptr;
};

class FileCatalogue {
 public:
  static constexpr std::size_t kMostPending = 4096;

  // Starts a new build, telling a running one to stop.
  void start(const CatalogueContext& context);
  // A build's answer; a superseded one (another generation or epoch) is
  // dropped.
  void built(std::uint64_t epoch, std::uint64_t generation, std::uint64_t current_epoch,
             const CatalogueContext& context);
  // One change batch of the watcher.
  void changes(std::vector<std::string> paths, bool rescan, const CatalogueContext& context);
  // The watcher's start has finished, with or without success.
  void watch_settled(const CatalogueContext& context);
  // The workspace closed or changed: a running build stops, and everything
  // is forgotten.
  void reset();

  const std::optional<Catalog>& catalog() const { return catalog_; }
  bool building() const { return building_; }
  bool rebuild_asked() const { return rebuild_; }
  std::uint64_t generation() const { return generation_; }
  const std::vector<std::string>& pending() const { return pending_; }
  // The revision an open picker was last filled from; 0 when none.
  std::uint64_t seen = 0;

 private:
  std::optional<Catalog> catalog_;
  std::vector<std::string> pending_;
  std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
  std::uint64_t generation_ = 0;
  bool building_ = false;
  bool rebuild_ = false;
  bool watch_settled_ = false;
  bool early_ = false;
};

}  // namespace vem::workbench::picker
