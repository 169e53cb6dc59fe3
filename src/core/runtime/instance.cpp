#include "core/runtime/instance.h"

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <fmt/format.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error/error_text.h"
#include "core/log/log.h"
#include "core/os/fd_io.h"
#include "core/runtime/fs_at.h"
#include "core/runtime/marker.h"
#include "core/update/build_identity.h"
#include "core/workspace/canonical_path.h"

namespace vem::core::runtime {
namespace {

constexpr std::string_view kTarget = "vem_core::runtime";
constexpr int kMakeAttempts = 4;
constexpr int kLockRetries = 50;

// The simple form of a random version-4 UUID: 32 lowercase hexadecimal digits.
std::string random_id() {
  static const bool ready = sodium_init() >= 0;
  (void)ready;
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  std::string id;
  id.reserve(32);
  for (const unsigned char byte : bytes)
    id += fmt::format("{:02x}", byte);
  return id;
}

std::uint64_t unix_seconds(std::chrono::system_clock::time_point when) {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
  return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

// owner.json.tmp written in full and synced, then renamed into place, so a
// directory has either no owner record or a complete one.
Status write_marker(const std::filesystem::path& dir, const Marker& marker) {
  Result<std::string> text = marker_text(marker);
  if (!text) return fail(CoreError::Message{text.error().to_string()});
  const std::filesystem::path temp = dir / "owner.json.tmp";
  const os::UniqueFd file(
      ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!file.valid()) return fail(CoreError::from_errno(errno));
  if (Status written = os::write_all(file.get(), *text); !written) return written;
  if (Status flushed = os::flush_to_disk(file.get()); !flushed) return flushed;
  if (::rename(temp.c_str(), (dir / "owner.json").c_str()) != 0) {
    return fail(CoreError::from_errno(errno));
  }
  return {};
}

// Locks the new instance's lock file. A sweep in another process holds each
// lock it examines for a moment, so "would block" is tried again for about
// half a second.
Status lock_exclusively(os::FileLock& lock) {
  for (int attempt = 0;; ++attempt) {
    const Status locked = lock.try_exclusive();
    if (locked) return {};
    const int error = locked.error().os_error();
    if (error != EWOULDBLOCK || attempt == kLockRetries) {
      const char* reason = error == EWOULDBLOCK
                               ? "lock acquisition failed because the operation would block"
                               : "lock acquisition failed due to I/O error";
      return fail(CoreError::Message{fmt::format("cannot lock the runtime directory: {}", reason)});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::mutex& process_mutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<Instance>& process_instance() {
  static std::shared_ptr<Instance> instance;
  return instance;
}

std::optional<std::filesystem::path> cache_folder(const config::Environment& env) {
  if (std::optional<std::string> cache = env.variable("XDG_CACHE_HOME");
      cache && cache->starts_with('/')) {
    return std::filesystem::path(*cache);
  }
  if (std::optional<std::filesystem::path> home = config::home_folder(env)) {
    return *home / ".cache";
  }
  return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------------------
// RuntimeDir

RuntimeDir::RuntimeDir(std::filesystem::path path, std::weak_ptr<Instance> instance,
                       std::uint64_t number, ResourceKind kind)
    : path_(std::move(path)),
      instance_(std::move(instance)),
      number_(number),
      kind_(kind),
      owned_(true) {}

RuntimeDir::RuntimeDir(RuntimeDir&& other) noexcept
    : path_(std::move(other.path_)),
      instance_(std::move(other.instance_)),
      number_(other.number_),
      kind_(other.kind_),
      owned_(std::exchange(other.owned_, false)) {}

RuntimeDir& RuntimeDir::operator=(RuntimeDir&& other) noexcept {
  if (this != &other) {
    release();
    path_ = std::move(other.path_);
    instance_ = std::move(other.instance_);
    number_ = other.number_;
    kind_ = other.kind_;
    owned_ = std::exchange(other.owned_, false);
  }
  return *this;
}

RuntimeDir::~RuntimeDir() {
  release();
}

void RuntimeDir::release() {
  if (!std::exchange(owned_, false)) return;
  if (const std::shared_ptr<Instance> instance = instance_.lock()) {
    instance->release(number_);
    return;
  }
  if (const auto removed = remove_resource_dir(path_); !removed) {
    log::warn(kTarget, "runtime directory left behind",
              {log::field("path", workspace::path_text(path_)),
               log::field("error", reason_text(removed.error()))});
  }
}

// ---------------------------------------------------------------------------
// Instance

Result<std::shared_ptr<Instance>> Instance::create(Location location, std::size_t max_resources) {
  if (Status root = location.ensure_root(); !root) return fail(root.error());

  std::string id;
  std::filesystem::path dir;
  for (int attempt = 1;; ++attempt) {
    id = random_id();
    dir = location.root / id.substr(0, 16);
    if (::mkdir(dir.c_str(), 0700) == 0) break;
    if (errno != EEXIST || attempt == kMakeAttempts) return fail(CoreError::from_errno(errno));
  }

  std::shared_ptr<Instance> made(new Instance());
  made->id_ = std::move(id);
  made->dir_ = dir;
  made->location_ = std::move(location);
  made->max_resources_ = max_resources;

  const auto undo = [&](CoreError error) -> Result<std::shared_ptr<Instance>> {
    made->close_lock();
    ::unlink((dir / "owner.json.tmp").c_str());
    ::unlink((dir / "lock").c_str());
    ::rmdir(dir.c_str());
    return fail(std::move(error));
  };

  os::UniqueFd lock_file(
      ::open((dir / "lock").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!lock_file.valid()) return undo(CoreError::from_errno(errno));
  made->lock_ = os::FileLock(std::move(lock_file));
  if (Status locked = lock_exclusively(made->lock_); !locked) return undo(locked.error());

  made->owner_ = ProcessIdentity::self();
  made->created_ = std::chrono::system_clock::now();
  Marker marker;
  marker.app = "vemi";
  marker.format = 1;
  marker.instance = made->id_;
  marker.process = made->owner_;
  marker.uid = geteuid();
  marker.machine = machine_id();
  marker.created = unix_seconds(made->created_);
  marker.version = update::BuildIdentity::compiled().version;
  if (Status written = write_marker(dir, marker); !written) return undo(written.error());
  return made;
}

Result<std::shared_ptr<Instance>> Instance::create_from_env(const config::Environment& env) {
  const Location location = Location::from_env(env);
  Result<std::shared_ptr<Instance>> first = create(location, kMaxResources);
  if (first || location.source != BaseSource::TempDir) return first;

  const std::optional<std::filesystem::path> cache = cache_folder(env);
  if (!cache) return first;
  const std::filesystem::path base = *cache / "vemi";
  if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) return first;

  Location fallback{base, base / "run", BaseSource::Override};
  log::warn(kTarget, "runtime directory: using the fallback",
            {log::field("error", first.error()),
             log::field("root", workspace::path_text(fallback.root))});
  return create(std::move(fallback), kMaxResources);
}

Result<RuntimeDir> Instance::create_dir(const std::shared_ptr<Instance>& instance,
                                        ResourceKind kind, std::string purpose) {
  std::uint64_t number = 0;
  {
    const std::lock_guard guard(instance->mutex_);
    if (instance->closing_ || instance->closed_) {
      return fail(CoreError::Message{"vemi is shutting down"});
    }
    if (instance->resources_.size() >= instance->max_resources_) {
      return fail(CoreError::Message{
          fmt::format("too many runtime directories ({}): close windows or terminals first",
                      instance->resources_.size())});
    }
    number = ++instance->last_number_;
  }

  std::filesystem::path path;
  for (int attempt = 1;; ++attempt) {
    path = instance->dir_ / fmt::format("{}-{}", kind.prefix(), random_id().substr(0, 8));
    if (::mkdir(path.c_str(), 0700) == 0) break;
    if (errno != EEXIST || attempt == kMakeAttempts) return fail(CoreError::from_errno(errno));
  }

  {
    const std::lock_guard guard(instance->mutex_);
    if (!instance->closing_ && !instance->closed_) {
      instance->resources_.emplace(
          number,
          Resource{std::move(purpose), path, std::chrono::system_clock::now(), number, kind});
      return RuntimeDir(path, instance, number, kind);
    }
  }
  ::rmdir(path.c_str());
  return fail(CoreError::Message{"vemi is shutting down"});
}

std::vector<Resource> Instance::resources() const {
  const std::lock_guard guard(mutex_);
  std::vector<Resource> list;
  list.reserve(resources_.size());
  for (const auto& [number, resource] : resources_)
    list.push_back(resource);
  return list;
}

std::vector<CleanupFailure> Instance::failures() const {
  const std::lock_guard guard(mutex_);
  return failures_;
}

void Instance::release(std::uint64_t number) {
  std::optional<Resource> taken;
  {
    const std::lock_guard guard(mutex_);
    if (const auto it = resources_.find(number); it != resources_.end()) {
      taken = std::move(it->second);
      resources_.erase(it);
    }
  }
  // Not found: a shutdown has taken it and removes it.
  if (!taken) return;
  if (const auto removed = remove_resource_dir(taken->path); !removed) {
    log::warn(kTarget, "runtime directory left behind",
              {log::field("path", workspace::path_text(taken->path)),
               log::field("error", reason_text(removed.error()))});
    const std::lock_guard guard(mutex_);
    failures_.push_back({taken->path, reason_text(removed.error())});
  }
}

void Instance::mark_shutting_down() {
  const std::lock_guard guard(mutex_);
  closing_ = true;
}

ShutdownReport Instance::shutdown() {
  const auto started = std::chrono::steady_clock::now();
  std::vector<Resource> taken;
  {
    const std::lock_guard guard(mutex_);
    closing_ = true;
    if (closed_) return {};
    closed_ = true;
    for (auto& [number, resource] : resources_)
      taken.push_back(std::move(resource));
    resources_.clear();
  }

  ShutdownReport report;
  for (const Resource& resource : taken) {
    if (const auto removed = remove_resource_dir(resource.path); removed) {
      ++report.leftover;
    } else {
      report.failures.push_back({resource.path, reason_text(removed.error())});
    }
  }

  if (report.failures.empty()) {
    // What is left besides our own three files was left behind by a release
    // that failed, or was put here by someone else: it is not removed.
    const os::UniqueFd folder(::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) {
      for_each_entry(folder.get(), [&](const char* name, unsigned char) {
        const std::string_view entry(name);
        if (entry != "lock" && entry != "owner.json" && entry != "owner.json.tmp") {
          report.failures.push_back({dir_ / name, "left behind earlier"});
        }
        return true;
      });
    }
  }

  if (report.failures.empty()) {
    if (::unlink((dir_ / "owner.json").c_str()) != 0 && errno != ENOENT) {
      report.failures.push_back({dir_ / "owner.json", error_text(errno)});
    }
    ::unlink((dir_ / "lock").c_str());
    close_lock();
    if (::rmdir(dir_.c_str()) != 0 && errno != ENOENT) {
      report.failures.push_back({dir_, error_text(errno)});
    }
  } else {
    // The owner record and the lock stay, so that a later sweep recognises
    // the directory as an ended process's and removes it.
    close_lock();
  }

  for (const CleanupFailure& failure : report.failures) {
    log::warn(kTarget, "runtime resource left behind",
              {log::field("path", workspace::path_text(failure.path)),
               log::field("error", failure.message)});
  }
  {
    const std::lock_guard guard(mutex_);
    failures_.insert(failures_.end(), report.failures.begin(), report.failures.end());
  }
  report.elapsed = std::chrono::steady_clock::now() - started;
  return report;
}

void Instance::close_lock() {
  const std::lock_guard guard(lock_mutex_);
  lock_.release();
}

Instance::~Instance() {
  close_lock();
}

// ---------------------------------------------------------------------------
// The process-wide instance

Result<std::shared_ptr<Instance>> instance() {
  const config::Environment env = config::Environment::of_process();
  // Held for the whole of a first creation, lock retries included, so that
  // concurrent first calls make one instance.
  const std::lock_guard guard(process_mutex());
  std::shared_ptr<Instance>& current = process_instance();
  if (current) return current;
  Result<std::shared_ptr<Instance>> made = Instance::create_from_env(env);
  if (made) current = *made;
  return made;
}

std::shared_ptr<Instance> existing_instance() {
  const std::lock_guard guard(process_mutex());
  return process_instance();
}

std::optional<ShutdownReport> shutdown() {
  const std::shared_ptr<Instance> current = existing_instance();
  if (!current) return std::nullopt;
  return current->shutdown();
}

}  // namespace vem::core::runtime
