#include "core/watch/workspace_watcher.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "core/log/log.h"
#include "core/watch/deliver.h"
#include "core/watch/hub.h"
#include "core/watch/log_target.h"
#include "core/workspace/canonical_path.h"

namespace vem::core::watch {
namespace {

CoreError cannot_create(const CoreError& error) {
  return CoreError::Other{fmt::format("cannot create watcher: {}", backend_reason(error))};
}

CoreError cannot_watch(const std::filesystem::path& root, const CoreError& error) {
  return CoreError::Other{
      fmt::format("cannot watch {}: {}", workspace::path_text(root), backend_reason(error))};
}

bool overlaps(const std::filesystem::path& a, const std::filesystem::path& b) {
  return workspace::is_within(a, b) || workspace::is_within(b, a);
}

void remove_subscriber(SubscriberList& subscribers, std::uint64_t id) {
  std::lock_guard lock(subscribers.mutex);
  std::erase_if(subscribers.list, [id](const Subscriber& s) { return s.id == id; });
}

}  // namespace

Result<WorkspaceWatcher> WorkspaceWatcher::start(std::string workspace_id,
                                                 std::filesystem::path root,
                                                 BatchCallback callback) {
  Hub& shared = hub();
  const std::uint64_t id = shared.next_id.fetch_add(1);
  bool overlapping = false;
  {
    std::lock_guard lock(shared.subscribers->mutex);
    overlapping = std::any_of(shared.subscribers->list.begin(), shared.subscribers->list.end(),
                              [&](const Subscriber& s) { return overlaps(s.root, root); });
    if (!overlapping) {
      shared.subscribers->list.push_back(Subscriber{workspace_id, root, std::move(callback), id});
    }
  }
  if (overlapping) return start_own(std::move(workspace_id), std::move(root), std::move(callback));
  // The two locks are never held together: a failed attempt takes its
  // subscriber back after letting go of the debouncer.
  std::optional<CoreError> failure;
  {
    std::lock_guard lock(shared.debouncer_mutex);
    if (!shared.debouncer) {
      auto created = Debouncer::create(kDebounceTimeout, kDebounceTick,
                                       [subscribers = shared.subscribers](DebounceResult result) {
                                         std::lock_guard inner(subscribers->mutex);
                                         deliver(subscribers->list, result);
                                       });
      if (created) {
        shared.debouncer = std::move(*created);
      } else {
        failure = cannot_create(created.error());
      }
    }
    if (!failure) {
      if (auto watched = shared.debouncer->watch(root); !watched) {
        failure = cannot_watch(root, watched.error());
      }
    }
  }
  if (failure) {
    remove_subscriber(*shared.subscribers, id);
    return fail(*failure);
  }
  return WorkspaceWatcher(OnHub{std::move(root), id});
}

Result<WorkspaceWatcher> WorkspaceWatcher::start_own(std::string workspace_id,
                                                     std::filesystem::path root,
                                                     BatchCallback callback) {
  Subscriber subscriber{std::move(workspace_id), root, std::move(callback), 0};
  auto created = Debouncer::create(kDebounceTimeout, kDebounceTick,
                                   [subscriber = std::move(subscriber)](DebounceResult result) {
                                     deliver(std::span<const Subscriber>(&subscriber, 1), result);
                                   });
  if (!created) return fail(cannot_create(created.error()));
  auto watched = (*created)->watch(root);
  if (!watched) return fail(cannot_watch(root, watched.error()));
  return WorkspaceWatcher(Own{std::move(*created)});
}

WorkspaceWatcher::WorkspaceWatcher(WorkspaceWatcher&& other) noexcept
    : kind_(std::exchange(other.kind_, Stopped{})) {}

WorkspaceWatcher& WorkspaceWatcher::operator=(WorkspaceWatcher&& other) noexcept {
  if (this != &other) {
    stop();
    kind_ = std::exchange(other.kind_, Stopped{});
  }
  return *this;
}

WorkspaceWatcher::~WorkspaceWatcher() {
  stop();
}

void WorkspaceWatcher::stop() {
  if (auto* on_hub = std::get_if<OnHub>(&kind_)) {
    Hub& shared = hub();
    {
      std::lock_guard lock(shared.debouncer_mutex);
      if (shared.debouncer) {
        auto unwatched = shared.debouncer->unwatch(on_hub->root);
        if (!unwatched) {
          log::debug(kLogTarget, "unwatching a workspace",
                     {log::field("error", unwatched.error()),
                      log::field("root", workspace::path_text(on_hub->root))});
        }
      }
    }
    remove_subscriber(*shared.subscribers, on_hub->id);
  }
  kind_ = Stopped{};
}

}  // namespace vem::core::watch
