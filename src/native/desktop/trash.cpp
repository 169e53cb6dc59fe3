#include "native/desktop/trash.h"

#include <fmt/format.h>
#include <gio/gio.h>

#include "core/log/log.h"

namespace vem::native::desktop {

TrashOutcome move_to_trash(const std::filesystem::path& path) {
  GFile* file = g_file_new_for_path(path.c_str());
  GError* error = nullptr;
  const gboolean moved = g_file_trash(file, nullptr, &error);
  g_object_unref(file);
  if (moved) return {};
  std::string text =
      fmt::format("Error during a `trash` operation: {}", error ? error->message : "unknown error");
  if (error) g_error_free(error);
  return core::fail(core::CoreError::Message{std::move(text)});
}

TrashWorker::~TrashWorker() {
  if (!channel_) return;
  {
    const std::lock_guard guard(channel_->mutex);
    channel_->closed = true;
    channel_->ready.notify_all();
  }
  thread_.join();
}

void TrashWorker::trash(std::filesystem::path path, Answer<TrashOutcome> answer) {
  if (!channel_) {
    auto channel = std::make_shared<Channel>();
    core::Result<std::thread> started = start_("trash", [channel] { run(channel); });
    if (!started) {
      core::log::error("vemi", "cannot start the trash thread",
                       {core::log::field("error", started.error())});
      answer(core::fail(core::CoreError::Message{"the trash cannot be used now: " +
                                                 started.error().to_string()}));
      return;
    }
    channel_ = std::move(channel);
    thread_ = std::move(*started);
  }
  const std::lock_guard guard(channel_->mutex);
  channel_->jobs.push_back(Job{std::move(path), std::move(answer)});
  channel_->ready.notify_one();
}

void TrashWorker::run(const std::shared_ptr<Channel>& channel) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(channel->mutex);
      channel->ready.wait(lock, [&] { return channel->closed || !channel->jobs.empty(); });
      if (channel->jobs.empty()) return;
      job = std::move(channel->jobs.front());
      channel->jobs.pop_front();
    }
    job.answer(move_to_trash(job.path));
  }
}

}  // namespace vem::native::desktop
