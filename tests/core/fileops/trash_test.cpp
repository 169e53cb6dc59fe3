#include "core/fileops/trash.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/support/folder_trash.h"
#include "core/support/temp_tree.h"

namespace vem::core::fileops {
namespace {

// Answers on a thread of its own, as the desktop's trash does, or drops the
// reply without answering. Its threads are joined when it goes.
class ThreadTrash : public Trash {
 public:
  explicit ThreadTrash(bool answer) : answer_(answer) {}
  ~ThreadTrash() override {
    for (std::thread& thread : threads_)
      thread.join();
  }
  ThreadTrash(const ThreadTrash&) = delete;
  ThreadTrash& operator=(const ThreadTrash&) = delete;

  void trash(const std::filesystem::path&, TrashReply reply) override {
    if (!answer_) return;
    threads_.emplace_back(
        [reply = std::move(reply)] { reply(fail(CoreError::Message{"no trash"})); });
  }

 private:
  bool answer_;
  std::vector<std::thread> threads_;
};

TEST(TrashAndWait, WaitsForTheAnswerWhereverItComesFrom) {
  test::TempTree tree;
  test::FolderTrash folder(tree / "trash");
  const auto file = tree.write("a.txt", "a");
  EXPECT_TRUE(trash_and_wait(folder, file).has_value());
  EXPECT_EQ(folder.trashed(), (std::vector<std::filesystem::path>{file}));
  EXPECT_FALSE(std::filesystem::exists(file));

  ThreadTrash later(true);
  EXPECT_EQ(trash_and_wait(later, file), TrashOutcome(fail(CoreError::Message{"no trash"})));
  ThreadTrash never(false);
  EXPECT_EQ(trash_and_wait(never, file),
            TrashOutcome(fail(CoreError::Message{"the trash gave no answer"})));
}

}  // namespace
}  // namespace vem::core::fileops
