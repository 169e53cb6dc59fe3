#include "core/search/engine_shared.h"

#include <algorithm>
#include <utility>

namespace vem::core::search::engine {

Shared::Shared(ItemChannel::Sender sender, std::optional<IncludeFilter> include,
               std::shared_ptr<Stop> stop, std::set<std::string, std::less<>> skip,
               std::size_t result_cap, process::ThreadStarter start_thread)
    : sender_(std::move(sender)),
      include_(std::move(include)),
      stop_(std::move(stop)),
      skip_(std::move(skip)),
      start_thread_(std::move(start_thread)),
      budget_(std::max<std::size_t>(result_cap, 1)) {}

bool Shared::file(FileMatches file) {
  if (skipped(file.path)) return !stop_->stopped();
  if (include_ && !include_->passes(file.path)) return !stop_->stopped();

  // Walker threads report at the same time: each takes its lines from the
  // budget in one step, so together they never pass the cap.
  const std::uint64_t wanted = file.lines.size();
  std::uint64_t remaining = budget_.load(std::memory_order_relaxed);
  std::uint64_t taken = 0;
  do {
    taken = std::min(wanted, remaining);
  } while (!budget_.compare_exchange_weak(remaining, remaining - taken, std::memory_order_relaxed));
  if (remaining < wanted) {
    limit_.store(true, std::memory_order_relaxed);
    stop_->stop();
  }
  if (taken == 0) return false;
  file.lines.resize(taken);
  if (!file.path_exact) inexact_paths_.fetch_add(1, std::memory_order_relaxed);
  if (!sender_.send(Item(std::move(file)))) return false;
  return !stop_->stopped();
}

void Shared::problem(std::string text) {
  std::lock_guard lock(problems_mutex_);
  ++problem_count_;
  if (problems_.size() < kKeptProblems) problems_.push_back(std::move(text));
}

Summary Shared::summary(Outcome outcome, std::uint64_t skipped_lines,
                        std::chrono::steady_clock::time_point start) {
  Summary summary;
  {
    std::lock_guard lock(problems_mutex_);
    summary.problems = std::exchange(problems_, {});
    summary.problem_count = std::exchange(problem_count_, 0);
  }
  if ((outcome.kind == Outcome::Kind::Finished || outcome.kind == Outcome::Kind::Cancelled) &&
      limit_.load(std::memory_order_relaxed)) {
    outcome = Outcome::limit_reached();
  }
  summary.outcome = std::move(outcome);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  summary.elapsed = std::max(std::chrono::nanoseconds(0), elapsed);
  summary.inexact_paths = inexact_paths_.load(std::memory_order_relaxed);
  summary.skipped_lines = skipped_lines;
  return summary;
}

void Shared::end(Summary summary) {
  sender_.send(Item(std::move(summary)));
}

}  // namespace vem::core::search::engine
