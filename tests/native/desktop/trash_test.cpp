// Moving entries to the trash of a temporary data home: each entry lands in
// Trash/files with its record in Trash/info, jobs run in call order, and a
// failure leaves everything in place.

#include "native/desktop/trash.h"

#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"

namespace vem::native::desktop {
namespace {

namespace fs = std::filesystem;

// GLib reads the data home once per process, so every test of this file
// shares one, set before GLib is first used.
const test::TempTree& home() {
  static const test::TempTree tree;
  static const bool set = [] {
    ::setenv("XDG_DATA_HOME", (tree.path() / "data").c_str(), 1);
    ::setenv("HOME", tree.path().c_str(), 1);
    return true;
  }();
  (void)set;
  return tree;
}

fs::path trash_dir() {
  return home().path() / "data" / "Trash";
}

core::Result<std::thread> refuse_to_start(std::string, std::move_only_function<void()>) {
  return core::fail(core::CoreError::Message{"no threads left"});
}

TEST(Trash, EntriesMoveInCallOrderWithTheirRecords) {
  const test::TempTree& tree = home();
  const fs::path first = tree.write("work/first.txt", "one");
  const fs::path folder = tree.mkdir("work/folder");
  tree.write("work/folder/inner.txt", "two");

  std::vector<std::string> order;
  std::mutex mutex;
  std::promise<void> done;
  {
    TrashWorker worker;
    worker.trash(first, [&](TrashOutcome outcome) {
      EXPECT_TRUE(outcome) << outcome.error().to_string();
      const std::lock_guard guard(mutex);
      order.push_back("first");
    });
    worker.trash(folder, [&](TrashOutcome outcome) {
      EXPECT_TRUE(outcome) << outcome.error().to_string();
      {
        const std::lock_guard guard(mutex);
        order.push_back("folder");
      }
      // Last: the test's locals go once the promise is kept.
      done.set_value();
    });
    // The worker finishes its queue after the window has gone.
  }
  ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "folder"}));
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(fs::exists(trash_dir() / "files" / "first.txt"));
  EXPECT_TRUE(fs::exists(trash_dir() / "files" / "folder" / "inner.txt"));
  EXPECT_TRUE(fs::exists(trash_dir() / "info" / "first.txt.trashinfo"));
  EXPECT_TRUE(fs::exists(trash_dir() / "info" / "folder.trashinfo"));
}

TEST(Trash, AMissingEntryFailsAndDeletesNothing) {
  const test::TempTree& tree = home();
  const fs::path kept = tree.write("work/kept.txt", "stays");
  const fs::path missing = tree.path() / "work" / "missing.txt";
  std::promise<TrashOutcome> answer;
  TrashWorker worker;
  worker.trash(missing, [&](TrashOutcome outcome) { answer.set_value(std::move(outcome)); });
  auto future = answer.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  const TrashOutcome outcome = future.get();
  ASSERT_FALSE(outcome);
  EXPECT_TRUE(outcome.error().to_string().starts_with("Error during a `trash` operation: "))
      << outcome.error().to_string();
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_FALSE(fs::exists(trash_dir() / "info" / "missing.txt.trashinfo"));
}

TEST(Trash, AWorkerThatCannotStartAnswersAtOnce) {
  const test::TempTree& tree = home();
  const fs::path kept = tree.write("work/unmoved.txt", "stays");
  TrashWorker worker(refuse_to_start);
  std::optional<TrashOutcome> answer;
  worker.trash(kept, [&](TrashOutcome outcome) { answer = std::move(outcome); });
  ASSERT_TRUE(answer.has_value());
  ASSERT_FALSE(*answer);
  EXPECT_EQ(answer->error().to_string(), "the trash cannot be used now: no threads left");
  EXPECT_TRUE(fs::exists(kept));
}

}  // namespace
}  // namespace vem::native::desktop
