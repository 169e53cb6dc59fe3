#pragma once

// The process-wide hub: one shared debouncer that watches the roots of every
// open project whose root overlaps no other watched root, and the list of its
// subscribers. Created on first use, kept until the process ends.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/watch/debouncer.h"
#include "core/watch/subscriber.h"

namespace vem::core::watch {

struct SubscriberList {
  std::mutex mutex;
  std::vector<Subscriber> list;
};

struct Hub {
  // The shared debouncer's handler holds a second reference and calls every
  // callback under the mutex.
  std::shared_ptr<SubscriberList> subscribers = std::make_shared<SubscriberList>();
  std::mutex debouncer_mutex;
  std::unique_ptr<Debouncer> debouncer;  // created by the first subscription, then kept
  std::atomic<std::uint64_t> next_id{1};
};

Hub& hub();

}  // namespace vem::core::watch
