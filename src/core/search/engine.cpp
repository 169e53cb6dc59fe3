#include "core/search/engine.h"

#include <chrono>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "core/log/log.h"
#include "core/search/builtin_search.h"
#include "core/search/include_filter.h"
#include "core/search/ripgrep_producer.h"

namespace vem::core::search::engine {
namespace {

constexpr std::string_view kLogTarget = "vem_core::search::engine";

struct Producer {
  std::unique_ptr<Shared> shared;
  std::filesystem::path root;
  SearchOptions options;
  std::vector<std::string> extra_excludes;
  std::optional<std::filesystem::path> ripgrep;
  std::optional<std::string> include_error;

  void operator()() {
    const auto start = std::chrono::steady_clock::now();
    Summary summary;
    if (include_error) {
      summary = shared->summary(Outcome::invalid_pattern(*include_error), 0, start);
    } else if (ripgrep) {
      summary = run_ripgrep(*shared, root, options, extra_excludes, *ripgrep, start);
    } else {
      summary = builtin::run(*shared, root, options, extra_excludes, start);
    }
    shared->end(std::move(summary));
  }
};

}  // namespace

SearchHandle start(const std::filesystem::path& root, SearchOptions options,
                   std::vector<std::string> extra_excludes,
                   std::optional<std::filesystem::path> ripgrep,
                   std::shared_ptr<std::atomic<std::uint64_t>> pending, EventCallback on_event,
                   const process::ThreadStarter& start_thread) {
  auto stop = std::make_shared<Stop>();
  auto [sender, receiver] = ItemChannel::make(kChannelItems);

  auto include = include_filter(root, options.include);
  std::optional<std::string> include_error;
  std::optional<IncludeFilter> filter;
  if (include) {
    filter = std::move(*include);
  } else {
    include_error = include.error().to_string();
  }
  auto shared = std::make_unique<Shared>(std::move(sender), std::move(filter), stop,
                                         options.open_buffers, options.max_results, start_thread);

  auto callback = std::make_shared<EventCallback>(std::move(on_event));
  auto collector =
      start_thread("search-batch", [receiver = std::move(receiver), pending, callback]() mutable {
        collect(std::move(receiver), std::move(pending), *callback);
      });
  if (!collector) {
    log::error(kLogTarget, "cannot start the search thread",
               {log::field("error", collector.error())});
    Summary summary;
    summary.outcome = Outcome::failed(
        fmt::format("The search could not start: {}.", collector.error().to_string()));
    (*callback)(SearchEvent{SearchEvent::Done{std::move(summary)}});
    return SearchHandle(std::move(stop));
  }

  auto producer = start_thread(
      "search-run", Producer{std::move(shared), root, std::move(options), std::move(extra_excludes),
                             std::move(ripgrep), std::move(include_error)});
  if (!producer) {
    // The producer's state, and with it the channel's only sender, is gone:
    // the collector ends the search.
    log::error(kLogTarget, "cannot start the search thread",
               {log::field("error", producer.error())});
    return SearchHandle(std::move(stop), std::move(*collector), std::thread());
  }
  return SearchHandle(std::move(stop), std::move(*collector), std::move(*producer));
}

}  // namespace vem::core::search::engine
