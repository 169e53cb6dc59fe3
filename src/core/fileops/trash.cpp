#include "core/fileops/trash.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace vem::core::fileops {
namespace {

struct Answer {
  std::mutex mutex;
  std::condition_variable ready;
  std::optional<TrashOutcome> outcome;

  void set(TrashOutcome value) {
    std::lock_guard lock(mutex);
    if (!outcome) outcome = std::move(value);
    ready.notify_all();
  }
};

// Answers for the reply when the last copy of it goes without having been
// called.
struct Unanswered {
  explicit Unanswered(std::shared_ptr<Answer> to) : answer(std::move(to)) {}
  Unanswered(const Unanswered&) = delete;
  Unanswered& operator=(const Unanswered&) = delete;
  ~Unanswered() { answer->set(fail(CoreError::Message{"the trash gave no answer"})); }
  std::shared_ptr<Answer> answer;
};

}  // namespace

TrashOutcome trash_and_wait(Trash& trash, const std::filesystem::path& absolute) {
  auto answer = std::make_shared<Answer>();
  {
    auto guard = std::make_shared<Unanswered>(answer);
    trash.trash(absolute,
                [guard](TrashOutcome outcome) { guard->answer->set(std::move(outcome)); });
  }
  std::unique_lock lock(answer->mutex);
  answer->ready.wait(lock, [&] { return answer->outcome.has_value(); });
  return *answer->outcome;
}

}  // namespace vem::core::fileops
