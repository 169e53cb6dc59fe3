#pragma once

// A thread starter that fails the way the system fails when it has no room
// for a thread, for the threads of the names given and as many times as
// given; every other start goes through. A test cannot otherwise bring
// such a failure about on demand.

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "core/process/thread_start.h"

namespace vem::test {

class RefusingStarter {
 public:
  // Refuses the next `count` starts of threads named `name`.
  RefusingStarter& refuse(std::string name, int count) {
    std::lock_guard lock(state_->mutex);
    state_->refusals[std::move(name)] = count;
    return *this;
  }

  core::process::ThreadStarter starter() const {
    return [state = state_](std::string name,
                            std::move_only_function<void()> body) -> core::Result<std::thread> {
      {
        std::lock_guard lock(state->mutex);
        auto found = state->refusals.find(name);
        if (found != state->refusals.end() && found->second > 0) {
          --found->second;
          return core::fail(core::CoreError::from_errno(EAGAIN));
        }
      }
      return core::process::start_thread(std::move(name), std::move(body));
    };
  }

 private:
  struct State {
    std::mutex mutex;
    std::map<std::string, int> refusals;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace vem::test
