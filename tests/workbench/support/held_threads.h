#pragma once

// Thread starters for tests of the window's workers: one that holds each job
// until the test runs it, so the test chooses the order in which threads
// finish, and one that refuses to start anything.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "workbench/session/thread_starter.h"

namespace vem::test {

struct HeldThreads {
  std::deque<std::pair<std::string, std::function<void()>>> jobs;

  workbench::session::ThreadStarter starter() {
    return [this](std::string name, std::function<void()> work) {
      jobs.emplace_back(std::move(name), std::move(work));
      return core::Status{};
    };
  }
  // Runs the oldest held job on the calling thread; its name.
  std::string run_next() {
    auto [name, work] = std::move(jobs.front());
    jobs.pop_front();
    work();
    return name;
  }
};

inline workbench::session::ThreadStarter refusing_starter() {
  return [](std::string, std::function<void()>) {
    return core::Status(core::fail(core::CoreError::from_errno(11)));
  };
}

}  // namespace vem::test
