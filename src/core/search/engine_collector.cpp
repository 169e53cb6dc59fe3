#include "core/search/engine_collector.h"

#include <optional>
#include <utility>
#include <vector>

namespace vem::core::search::engine {

void collect(ItemChannel::Receiver receiver, std::shared_ptr<std::atomic<std::uint64_t>> pending,
             const EventCallback& on_event) {
  using Clock = std::chrono::steady_clock;
  std::vector<FileMatches> batch;
  std::optional<Clock::time_point> last_delivery;

  const auto deliver = [&] {
    pending->fetch_add(1, std::memory_order_relaxed);
    on_event(SearchEvent{SearchEvent::Files{std::exchange(batch, {})}});
  };

  while (true) {
    Item item;
    const auto status = receiver.receive_until(Clock::now() + kBatchInterval, item);
    if (status == ItemChannel::Receiver::Status::Item) {
      if (auto* summary = std::get_if<Summary>(&item)) {
        if (!batch.empty()) deliver();
        on_event(SearchEvent{SearchEvent::Done{std::move(*summary)}});
        return;
      }
      batch.push_back(std::move(std::get<FileMatches>(item)));
    } else if (status == ItemChannel::Receiver::Status::Disconnected) {
      if (!batch.empty()) deliver();
      Summary summary;
      summary.outcome = Outcome::failed("The search stopped unexpectedly.");
      on_event(SearchEvent{SearchEvent::Done{std::move(summary)}});
      return;
    }

    const bool due = !last_delivery || Clock::now() - *last_delivery >= kBatchInterval;
    if (!batch.empty() && due && pending->load(std::memory_order_relaxed) <= 1) {
      deliver();
      last_delivery = Clock::now();
    }
  }
}

}  // namespace vem::core::search::engine
