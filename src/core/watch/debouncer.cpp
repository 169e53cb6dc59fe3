#include "core/watch/debouncer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error/error_text.h"
#include "core/os/dir_stream.h"
#include "core/os/unique_fd.h"
#include "core/process/thread_start.h"
#include "core/workspace/canonical_path.h"

namespace vem::core::watch {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Reads and opens are not watched: the program's own walks would flood it.
constexpr std::uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB |
                                     IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_DONT_FOLLOW |
                                     IN_ONLYDIR | IN_EXCL_UNLINK;

// A subfolder that vanished, is no folder any more or is closed to us is not
// worth failing a watch for.
bool passable(int error) {
  return error == ENOENT || error == EACCES || error == ENOTDIR || error == ELOOP;
}

}  // namespace

struct DebouncerState {
  std::chrono::microseconds timeout{};
  std::chrono::microseconds tick{};
  DebounceHandler handler;
  os::UniqueFd inotify;
  os::UniqueFd wake;

  std::mutex mutex;
  std::unordered_map<int, fs::path> folders;  // watch descriptor -> absolute folder
  std::vector<fs::path> roots;                // as given to watch()
  std::vector<fs::path> pending;              // in the order first seen
  std::unordered_set<std::string> pending_keys;
  Clock::time_point first_change{};
  Clock::time_point last_change{};
  bool lost = false;
  std::vector<std::string> errors;
  std::unordered_map<std::uint32_t, fs::path> moved_from;  // folders, by rename cookie

  std::atomic<bool> stop{false};

  bool holds_changes() const { return lost || !pending.empty(); }

  void note(const fs::path& path, Clock::time_point now) {
    if (!holds_changes()) first_change = now;
    last_change = now;
    if (pending_keys.insert(path.native()).second) pending.push_back(path);
  }

  void note_lost(Clock::time_point now) {
    if (!holds_changes()) first_change = now;
    last_change = now;
    lost = true;
  }

  // Adds watches for `top` and every folder below it. With `report`, every
  // entry found is noted as changed. With `strict`, a failure other than a
  // passable one undoes this call's watches and is returned; otherwise it is
  // kept for the handler and the walk goes on.
  // The watch descriptors of the folders found go into `seen` when given.
  Status add_tree(const fs::path& top, bool report, bool strict, Clock::time_point now,
                  std::unordered_set<int>* seen = nullptr) {
    std::vector<int> added;
    std::vector<fs::path> stack{top};
    bool first = true;
    while (!stack.empty()) {
      fs::path folder = std::move(stack.back());
      stack.pop_back();
      const int wd = ::inotify_add_watch(inotify.get(), folder.c_str(), kWatchMask);
      if (wd < 0) {
        const int error = errno;
        if ((first && strict) || !passable(error)) {
          if (strict) {
            for (int undo : added) {
              ::inotify_rm_watch(inotify.get(), undo);
              folders.erase(undo);
            }
            return fail(CoreError::from_errno(error));
          }
          errors.push_back(workspace::path_text(folder) + ": " + error_text(error));
        }
        first = false;
        continue;
      }
      first = false;
      if (seen != nullptr) seen->insert(wd);
      if (folders.insert_or_assign(wd, folder).second) added.push_back(wd);
      os::UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!fd) continue;
      os::DirStream dir(::fdopendir(fd.get()));
      if (!dir) continue;
      fd.release();
      while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        fs::path child = folder / name;
        if (report) note(child, now);
        bool is_folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
          struct stat status {};
          is_folder =
              ::fstatat(::dirfd(dir.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
              S_ISDIR(status.st_mode);
        }
        if (is_folder) stack.push_back(std::move(child));
      }
    }
    return {};
  }

  void remove_tree(const fs::path& top) {
    for (auto it = folders.begin(); it != folders.end();) {
      if (workspace::is_within(top, it->second)) {
        ::inotify_rm_watch(inotify.get(), it->first);
        it = folders.erase(it);
      } else {
        ++it;
      }
    }
  }

  // A watched folder renamed within the watched trees keeps its watches; only
  // the paths they stand for change.
  void retarget(const fs::path& from, const fs::path& to) {
    for (auto& [wd, folder] : folders) {
      if (workspace::is_within(from, folder)) folder = to / folder.lexically_relative(from);
    }
  }

  void handle(const inotify_event& event, Clock::time_point now) {
    if ((event.mask & IN_Q_OVERFLOW) != 0) {
      note_lost(now);
      // Folders made or moved in while events were lost have no watch yet,
      // folders moved within are known by their old paths, and folders moved
      // out still map to paths inside: walking the roots again watches the
      // new ones, renews the paths of the rest and lets go of the others.
      std::unordered_set<int> seen;
      for (const auto& root : roots) {
        (void)add_tree(root, false, false, now, &seen);
      }
      for (auto at = folders.begin(); at != folders.end();) {
        if (seen.contains(at->first)) {
          ++at;
        } else {
          ::inotify_rm_watch(inotify.get(), at->first);
          at = folders.erase(at);
        }
      }
      return;
    }
    const auto it = folders.find(event.wd);
    if (it == folders.end()) return;
    if ((event.mask & IN_IGNORED) != 0) {
      folders.erase(it);
      return;
    }
    // Events about a watched folder itself are reported by its parent's watch
    // under the folder's name.
    if (event.len == 0 || event.name[0] == '\0') return;
    const fs::path path = it->second / event.name;
    note(path, now);
    if ((event.mask & IN_ISDIR) == 0) return;
    if ((event.mask & IN_MOVED_FROM) != 0) {
      moved_from[event.cookie] = path;
    } else if ((event.mask & IN_MOVED_TO) != 0) {
      const auto from = moved_from.find(event.cookie);
      if (from != moved_from.end()) {
        retarget(from->second, path);
        moved_from.erase(from);
      } else {
        (void)add_tree(path, true, false, now);
      }
    } else if ((event.mask & IN_CREATE) != 0) {
      (void)add_tree(path, true, false, now);
    }
  }

  // Reads every notification waiting now.
  void read_events() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
      const ssize_t got = ::read(inotify.get(), buffer, sizeof buffer);
      if (got <= 0) {
        if (got < 0 && errno == EINTR) continue;
        break;
      }
      const auto now = Clock::now();
      std::lock_guard lock(mutex);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        handle(*event, now);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
      // A folder moved away without arriving in a watched tree left them.
      for (const auto& [cookie, folder] : moved_from) {
        remove_tree(folder);
      }
      moved_from.clear();
    }
  }

  // Takes what the handler should get now.
  std::vector<DebounceResult> due(Clock::time_point now) {
    std::vector<DebounceResult> out;
    std::lock_guard lock(mutex);
    if (!errors.empty()) out.emplace_back(DebounceErrors{std::exchange(errors, {})});
    if (!holds_changes()) return out;
    if (now - last_change < timeout && now - first_change < 8 * timeout) return out;
    std::vector<DebouncedEvent> events;
    events.reserve(pending.size() + 1);
    if (lost) events.push_back(DebouncedEvent{{}, true});
    for (auto& path : pending)
      events.push_back(DebouncedEvent{{std::move(path)}, false});
    pending.clear();
    pending_keys.clear();
    lost = false;
    out.emplace_back(std::move(events));
    return out;
  }

  void run() {
    const timespec tick_time{static_cast<time_t>(tick.count() / 1'000'000),
                             static_cast<long>((tick.count() % 1'000'000) * 1000)};
    while (!stop.load()) {
      pollfd fds[2] = {{inotify.get(), POLLIN, 0}, {wake.get(), POLLIN, 0}};
      const int ready = ::ppoll(fds, 2, &tick_time, nullptr);
      if (stop.load()) break;
      if (ready > 0 && (fds[0].revents & POLLIN) != 0) read_events();
      for (auto& result : due(Clock::now()))
        handler(std::move(result));
    }
    // What the handler holds goes now, not whenever the thread lets go of the state.
    handler = nullptr;
  }
};

Result<std::unique_ptr<Debouncer>> Debouncer::create(std::chrono::microseconds timeout,
                                                     std::chrono::microseconds tick,
                                                     DebounceHandler handler) {
  auto state = std::make_shared<DebouncerState>();
  state->timeout = timeout;
  state->tick = tick;
  state->handler = std::move(handler);
  state->inotify.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!state->inotify) return fail(CoreError::from_errno(errno));
  state->wake.reset(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  if (!state->wake) return fail(CoreError::from_errno(errno));
  auto started = process::start_thread("vem-watch", [state] { state->run(); });
  if (!started) return fail(started.error());
  return std::unique_ptr<Debouncer>(new Debouncer(std::move(state), std::move(*started)));
}

Debouncer::~Debouncer() {
  state_->stop.store(true);
  const std::uint64_t one = 1;
  (void)!::write(state_->wake.get(), &one, sizeof one);
  thread_.join();
}

Status Debouncer::watch(const fs::path& root) {
  std::lock_guard lock(state_->mutex);
  auto added = state_->add_tree(root, false, true, Clock::now());
  if (added) state_->roots.push_back(root);
  return added;
}

Status Debouncer::unwatch(const fs::path& root) {
  std::lock_guard lock(state_->mutex);
  std::erase(state_->roots, root);
  const bool watched = std::any_of(state_->folders.begin(), state_->folders.end(),
                                   [&](const auto& entry) { return entry.second == root; });
  if (!watched) return fail(CoreError::io_message("the folder is not watched"));
  state_->remove_tree(root);
  return {};
}

std::string backend_reason(const CoreError& error) {
  if (const auto* io = error.get<CoreError::Io>(); io != nullptr && io->os_error != 0) {
    return error_text(io->os_error);
  }
  return error.to_string();
}

}  // namespace vem::core::watch
