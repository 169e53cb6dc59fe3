#pragma once

// A waker that counts its wakes, for windows and controllers without a host.

#include <atomic>
#include <cstdint>
#include <memory>

#include "workbench/app/waker.h"

namespace vem::test {

class FakeWaker final : public workbench::app::Waker {
 public:
  void wake() override { wakes_.fetch_add(1); }
  std::uint64_t wakes() const { return wakes_.load(); }

 private:
  std::atomic<std::uint64_t> wakes_{0};
};

inline std::shared_ptr<FakeWaker> make_waker() {
  return std::make_shared<FakeWaker>();
}

}  // namespace vem::test
