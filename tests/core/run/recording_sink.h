#pragma once

// An OutputSink that keeps everything it is given, for the run tests.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/run/exec/output_sink.h"

namespace vem::test {

class RecordingSink : public core::run::exec::OutputSink {
 public:
  void output(core::run::exec::Stream stream, std::string_view bytes) override {
    std::lock_guard lock(mutex_);
    if (exit_) ++calls_after_exit_;
    (stream == core::run::exec::Stream::Stdout ? stdout_ : stderr_).append(bytes);
    changed_.notify_all();
  }
  void exited(core::run::exec::ExitInfo exit) override {
    std::lock_guard lock(mutex_);
    if (exit_) ++calls_after_exit_;
    exit_ = exit;
    ++exits_;
    changed_.notify_all();
  }

  // Waits (with a generous bound) for the end of the run.
  std::optional<core::run::exec::ExitInfo> wait_exit() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(60), [&] { return exit_.has_value(); });
    return exit_;
  }
  // Waits until standard output holds the text.
  bool wait_stdout(std::string_view text) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60),
                             [&] { return stdout_.find(text) != std::string::npos; });
  }
  std::string out() const {
    std::lock_guard lock(mutex_);
    return stdout_;
  }
  std::string err() const {
    std::lock_guard lock(mutex_);
    return stderr_;
  }
  int exits() const {
    std::lock_guard lock(mutex_);
    return exits_;
  }
  int calls_after_exit() const {
    std::lock_guard lock(mutex_);
    return calls_after_exit_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::string stdout_;
  std::string stderr_;
  std::optional<core::run::exec::ExitInfo> exit_;
  int exits_ = 0;
  int calls_after_exit_ = 0;
};

}  // namespace vem::test
