#pragma once

// The collector of a search run (thread "search-batch"): gathers the files
// the producer reports into batches and hands them, and at last the run's
// summary, to the window's callback, which it alone calls. The first file
// goes out at once, later ones in batches at least 50 ms apart, and no more
// than two delivered batches wait unhandled in the window at a time.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/search/engine_shared.h"
#include "core/search/search_event.h"

namespace vem::core::search::engine {

inline constexpr std::chrono::milliseconds kBatchInterval{50};

using EventCallback = std::function<void(SearchEvent)>;

// Returns after delivering Done: the producer's summary, or a failure when
// every producer went away without one.
void collect(ItemChannel::Receiver receiver, std::shared_ptr<std::atomic<std::uint64_t>> pending,
             const EventCallback& on_event);

}  // namespace vem::core::search::engine
