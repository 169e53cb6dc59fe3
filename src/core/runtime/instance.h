#pragma once

// The runtime instance of this process: a private, locked directory inside the
// runtime root that holds the "lock" file, the owner record "owner.json" and
// one folder per runtime resource (the sockets and files other processes must
// reach). It is made once per process, shared by every thread, hands out
// resource folders, removes each when its handle goes, and removes everything
// at the shutdown. The lock stays held for the process's whole life: with the
// owner record it lets other processes tell a live instance from a stale one.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/error/core_error.h"
#include "core/os/file_lock.h"
#include "core/runtime/process_identity.h"
#include "core/runtime/resource_kind.h"
#include "core/runtime/root.h"

namespace vem::core::runtime {

// The most resource folders every caller lets an instance register at once.
inline constexpr std::size_t kMaxResources = 256;

struct Resource {
  std::string purpose;  // "window 3", "application"
  std::filesystem::path path;
  std::chrono::system_clock::time_point created;
  std::uint64_t number = 0;
  ResourceKind kind = ResourceKind::Hooks;
};

struct CleanupFailure {
  std::filesystem::path path;
  std::string message;
};

struct ShutdownReport {
  std::vector<CleanupFailure> failures;
  std::chrono::nanoseconds elapsed{0};  // monotonic
  std::uint64_t leftover = 0;           // registered folders the shutdown removed
};

class Instance;

// A resource folder handed out by the instance. Its owner puts its socket or
// files in path() and keeps the handle while they are in use; dropping it
// removes the folder. It does not keep the instance alive.
class RuntimeDir {
 public:
  RuntimeDir(RuntimeDir&& other) noexcept;
  RuntimeDir& operator=(RuntimeDir&& other) noexcept;
  RuntimeDir(const RuntimeDir&) = delete;
  RuntimeDir& operator=(const RuntimeDir&) = delete;
  ~RuntimeDir();

  const std::filesystem::path& path() const { return path_; }
  std::uint64_t number() const { return number_; }
  ResourceKind kind() const { return kind_; }

 private:
  friend class Instance;
  RuntimeDir(std::filesystem::path path, std::weak_ptr<Instance> instance, std::uint64_t number,
             ResourceKind kind);
  void release();

  std::filesystem::path path_;
  std::weak_ptr<Instance> instance_;
  std::uint64_t number_ = 0;
  ResourceKind kind_ = ResourceKind::Hooks;
  bool owned_ = false;
};

class Instance {
 public:
  // Makes the root if needed, a fresh instance directory with its locked
  // "lock" and "owner.json" in it. A failure leaves no instance directory.
  static Result<std::shared_ptr<Instance>> create(Location location, std::size_t max_resources);

  // An instance at Location::from_env(env); when that root lies in the
  // temporary folder and cannot be used, at "run" in the folder "vemi" of the
  // user cache folder instead, with the warning "runtime directory: using the
  // fallback". A root named by VEMI_RUNTIME_DIR or XDG_RUNTIME_DIR has no
  // fallback.
  static Result<std::shared_ptr<Instance>> create_from_env(const config::Environment& env);

  // A new folder "{kind}-{8 hex}" in the instance directory. Fails with "vemi
  // is shutting down" once a shutdown began, and with "too many runtime
  // directories ({}): close windows or terminals first" at the maximum.
  static Result<RuntimeDir> create_dir(const std::shared_ptr<Instance>& instance, ResourceKind kind,
                                       std::string purpose);

  // The registered folders in resource-number order.
  std::vector<Resource> resources() const;
  // Everything that could not be removed, oldest first.
  std::vector<CleanupFailure> failures() const;

  // Removes the registered folders, then the owner record, the lock and the
  // directory, unless something stays behind: then the record and the lock
  // stay for a later sweep. A second call returns an empty report.
  ShutdownReport shutdown();
  // Refuses every later create_dir with "vemi is shutting down" while the
  // process ends, before the shutdown itself runs.
  void mark_shutting_down();

  const std::string& id() const { return id_; }  // 32 lowercase hexadecimal characters
  const std::filesystem::path& dir() const { return dir_; }
  const Location& location() const { return location_; }
  const ProcessIdentity& owner() const { return owner_; }
  std::chrono::system_clock::time_point created() const { return created_; }

  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;
  // Closes the lock file; whatever is still on disk stays for the sweep.
  ~Instance();

 private:
  friend class RuntimeDir;
  Instance() = default;

  // Called by a dropped handle while the instance lives.
  void release(std::uint64_t number);
  void close_lock();

  ProcessIdentity owner_;
  std::string id_;
  std::filesystem::path dir_;
  Location location_;
  std::chrono::system_clock::time_point created_;
  std::size_t max_resources_ = kMaxResources;

  mutable std::mutex lock_mutex_;
  os::FileLock lock_;

  mutable std::mutex mutex_;
  std::vector<CleanupFailure> failures_;
  std::uint64_t last_number_ = 0;
  std::map<std::uint64_t, Resource> resources_;
  bool closing_ = false;
  bool closed_ = false;
};

// The process-wide instance, made on the first successful call (in the
// temporary folder's root, or under the user cache folder's vemi/run when that
// root is unusable). A failure is not remembered: the next call tries again.
Result<std::shared_ptr<Instance>> instance();

// The process-wide instance if one was made; never makes one.
std::shared_ptr<Instance> existing_instance();

// Shuts the process-wide instance down; nothing when none was made. It stays
// registered, closed, so later folders are refused.
std::optional<ShutdownReport> shutdown();

}  // namespace vem::core::runtime
