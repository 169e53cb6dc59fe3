#include "core/fileops/transfer_execute.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include "core/fileops/fileops_fixture.h"
#include "core/support/files.h"
#include "core/support/folder_trash.h"

namespace vem::core::fileops {
namespace {

namespace fs = std::filesystem;

using Pairs = std::vector<std::pair<std::string, std::string>>;
using Texts = std::vector<std::string>;

class ExecuteTest : public FileOpsTest {
 protected:
  Report run(TransferKind kind, const std::vector<Step>& steps, Trash* trash = nullptr) {
    return execute(
        workspace_, kind, steps, token_, [this](const Progress& p) { seen_.push_back(p); }, trash);
  }
  // The names in a folder that are the hidden temporaries of a copy or move.
  Texts temporaries(const std::string& folder) const {
    Texts found;
    for (const auto& name : test::files::names_in(at(folder))) {
      if (name.find(".vemi-copy-") != std::string::npos ||
          name.find(".vemi-move-") != std::string::npos) {
        found.push_back(name);
      }
    }
    return found;
  }
  process::Cancel token_;
  std::vector<Progress> seen_;
};

TEST_F(ExecuteTest, CopiesKeepBitsAndTimesButNeverSetIds) {
  write("src/run.sh", "#!/bin/sh\n");
  ASSERT_EQ(::chmod(at("src/run.sh").c_str(), 06755), 0);
  const struct timespec old_times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 5}};
  ASSERT_EQ(::utimensat(AT_FDCWD, at("src/run.sh").c_str(), old_times, 0), 0);
  ASSERT_EQ(::chmod(at("src").c_str(), 0750), 0);
  tree_.mkdir("outside/deep");
  tree_.link("project/src/out", tree_ / "outside");
  mkdir("dst");

  const auto report = run(TransferKind::Copy, {{"src", "dst/src"}});
  EXPECT_EQ(report.done, (Pairs{{"src", "dst/src"}}));
  EXPECT_TRUE(report.failed.empty());
  EXPECT_EQ(test::files::permissions_of(at("dst/src/run.sh")), 0755U);
  EXPECT_EQ(test::files::permissions_of(at("dst/src")), 0750U);
  struct stat status {};
  ASSERT_EQ(::stat(at("dst/src/run.sh").c_str(), &status), 0);
  EXPECT_EQ(status.st_mtim.tv_sec, 1'000'000'000);
  EXPECT_EQ(status.st_mtim.tv_nsec, 5);
  // The link to a folder outside is copied as the link.
  EXPECT_TRUE(fs::is_symlink(at("dst/src/out")));
  EXPECT_EQ(fs::read_symlink(at("dst/src/out")), tree_ / "outside");
  ASSERT_FALSE(seen_.empty());
  EXPECT_EQ(seen_.back().steps_done, 1U);
  EXPECT_EQ(seen_.back().entries_total, 2U);
  EXPECT_EQ(seen_.back().entries_done, 2U);
  EXPECT_EQ(seen_.back().bytes_total, 10U);
  EXPECT_EQ(seen_.back().bytes_done, 10U);
}

TEST_F(ExecuteTest, StepsAreCheckedAgainJustBeforeTheyRun) {
  write("a.txt", "a");
  write("b.txt", "b");
  write("c.txt", "c");
  mkdir("dst");
  write("dst/a.txt", "appeared after planning");
  const auto report = run(TransferKind::Copy, {{"a.txt", "dst/a.txt"},
                                               {"b.txt", "gone/b.txt"},
                                               {"c.txt", "dst/c.txt"},
                                               {"c.txt", "../c.txt"},
                                               {"c.txt", "dst/.."}});
  EXPECT_EQ(report.done, (Pairs{{"c.txt", "dst/c.txt"}}));
  ASSERT_EQ(report.failed.size(), 4U);
  EXPECT_EQ(report.failed[0],
            (std::pair<std::string, std::string>{
                "a.txt", "invalid argument: \"dst/a.txt\" exists now; nothing was replaced"}));
  EXPECT_EQ(report.failed[1].first, "b.txt");
  EXPECT_TRUE(report.failed[1].second.starts_with("I/O error: ")) << report.failed[1].second;
  EXPECT_EQ(report.failed[2].second, "access denied: ..");
  EXPECT_EQ(report.failed[3].second, "invalid argument: \"..\" cannot be used as a name.");
  EXPECT_EQ(test::files::read_file(at("dst/a.txt")), "appeared after planning");
  EXPECT_TRUE(temporaries("dst").empty());
}

TEST_F(ExecuteTest, StepsNeverLeadOutOfTheProject) {
  write("a.txt", "a");
  mkdir("dst");
  tree_.write("outside/x.txt", "secret");
  tree_.link("project/out", tree_ / "outside");
  for (const auto kind : {TransferKind::Copy, TransferKind::Move}) {
    const auto report = run(kind, {{"a.txt", "out/a.txt"},
                                   {"out/x.txt", "dst/x.txt"},
                                   {"a.txt", "/etc/a.txt"},
                                   {"../outside/x.txt", "dst/x.txt"}});
    EXPECT_TRUE(report.done.empty());
    EXPECT_EQ(report.failed,
              (Pairs{{"a.txt", "access denied: out resolves outside the workspace"},
                     {"out/x.txt", "access denied: out/x.txt resolves outside the workspace"},
                     {"a.txt", "access denied: /etc"},
                     {"../outside/x.txt", "access denied: ../outside/x.txt"}}));
  }
  EXPECT_EQ(test::files::names_in(tree_ / "outside"), (Texts{"x.txt"}));
  EXPECT_TRUE(test::files::names_in(at("dst")).empty());
  EXPECT_TRUE(exists("a.txt"));
}

TEST_F(ExecuteTest, CancellingStopsAndRemovesTheTemporaryCopy) {
  write("first.txt", "1");
  write("big.bin", std::string(3 * 1024 * 1024, 'x'));
  write("last.txt", "3");
  mkdir("dst");
  const auto report = execute(
      workspace_, TransferKind::Copy,
      {{"first.txt", "dst/first.txt"}, {"big.bin", "dst/big.bin"}, {"last.txt", "dst/last.txt"}},
      token_, [this](const Progress& p) {
        if (p.current == "big.bin") token_.cancel();
      });
  EXPECT_TRUE(report.cancelled);
  EXPECT_EQ(report.done, (Pairs{{"first.txt", "dst/first.txt"}}));
  EXPECT_EQ(report.not_started, (Texts{"big.bin", "last.txt"}));
  EXPECT_EQ(test::files::names_in(at("dst")), (Texts{"first.txt"}));
}

TEST_F(ExecuteTest, AnotherThreadCancelsTheWorker) {
  write("first.txt", "1");
  write("second.txt", "2");
  mkdir("dst");
  std::mutex mutex;
  std::condition_variable changed;
  bool second_started = false;
  bool cancelled = false;
  Report report;
  std::thread worker([&] {
    report = execute(workspace_, TransferKind::Copy,
                     {{"first.txt", "dst/first.txt"}, {"second.txt", "dst/second.txt"}}, token_,
                     [&](const Progress& p) {
                       if (p.current != "second.txt" || p.steps_done != 1) return;
                       // Holds the worker here only so that the test knows
                       // where the cancellation lands.
                       std::unique_lock lock(mutex);
                       second_started = true;
                       changed.notify_all();
                       changed.wait(lock, [&] { return cancelled; });
                     });
  });
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return second_started; }));
    token_.cancel();
    cancelled = true;
    changed.notify_all();
  }
  worker.join();
  EXPECT_TRUE(report.cancelled);
  EXPECT_EQ(report.done, (Pairs{{"first.txt", "dst/first.txt"}}));
  EXPECT_EQ(report.not_started, (Texts{"second.txt"}));
  EXPECT_EQ(test::files::names_in(at("dst")), (Texts{"first.txt"}));
}

TEST_F(ExecuteTest, AFolderWithAPipeFailsAndLeavesNothing) {
  write("src/a.txt", "a");
  ASSERT_EQ(::mkfifo(at("src/z-pipe").c_str(), 0600), 0);
  mkdir("dst");
  const auto report = run(TransferKind::Copy, {{"src", "dst/src"}});
  ASSERT_EQ(report.failed.size(), 1U);
  EXPECT_EQ(report.failed[0].second,
            "invalid argument: " + at("src/z-pipe").string() + " is neither a file nor a folder");
  EXPECT_TRUE(test::files::names_in(at("dst")).empty());
  EXPECT_EQ(test::files::names_in(at("src")), (Texts{"a.txt", "z-pipe"}));
}

TEST_F(ExecuteTest, MovesWithinOneFileSystemAreOneRename) {
  write("src/a.txt", "a");
  mkdir("dst");
  const auto inode = test::files::inode_of(at("src/a.txt"));
  const auto report = run(TransferKind::Move, {{"src/a.txt", "dst/b.txt"}});
  EXPECT_EQ(report.done, (Pairs{{"src/a.txt", "dst/b.txt"}}));
  EXPECT_EQ(test::files::inode_of(at("dst/b.txt")), inode);
  EXPECT_FALSE(exists("src/a.txt"));
  EXPECT_EQ(seen_.back().entries_total, 0U);
}

TEST_F(ExecuteTest, EmptyStepsReportNothing) {
  const auto report = run(TransferKind::Copy, {});
  EXPECT_FALSE(report.cancelled);
  EXPECT_TRUE(report.done.empty() && report.failed.empty() && report.not_started.empty());
  EXPECT_TRUE(seen_.empty());
}

// A second file system mounted inside the project, where the machine allows it.
class CrossDeviceTest : public ExecuteTest {
 protected:
  void SetUp() override {
    mkdir("mnt");
    if (::mount("tmpfs", at("mnt").c_str(), "tmpfs", 0, "size=8m") != 0) {
      GTEST_SKIP() << "mounting a tmpfs is refused here: " << std::strerror(errno);
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(at("mnt").c_str(), MNT_DETACH);
  }
  bool mounted_ = false;
};

TEST_F(CrossDeviceTest, TheSourceGoesToTheTrashOnlyAfterTheCopyIsComplete) {
  write("src/a.txt", "a");
  write("src/sub/b.txt", "b");
  tree_.write("outside/keep.txt", "keep");
  tree_.link("project/src/out", tree_ / "outside");
  test::FolderTrash trash(tree_ / "trash");
  const auto report = run(TransferKind::Move, {{"src", "mnt/src"}}, &trash);
  EXPECT_EQ(report.done, (Pairs{{"src", "mnt/src"}}));
  EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
  EXPECT_EQ(test::files::read_file(at("mnt/src/sub/b.txt")), "b");
  EXPECT_TRUE(fs::is_symlink(at("mnt/src/out")));
  EXPECT_FALSE(exists("src"));
  ASSERT_EQ(trash.trashed(), (std::vector<fs::path>{at("src")}));
  EXPECT_EQ(test::files::read_file(trash.stored(0) / "sub/b.txt"), "b");
  EXPECT_TRUE(fs::exists(tree_ / "trash/info/0-src.trashinfo"));
  EXPECT_EQ(test::files::read_file(tree_ / "outside/keep.txt"), "keep");
  EXPECT_TRUE(temporaries("mnt").empty());
}

TEST_F(CrossDeviceTest, WithoutATrashTheSourceIsRemovedWithoutFollowingLinks) {
  write("src/a.txt", "a");
  tree_.write("outside/keep.txt", "keep");
  tree_.link("project/src/out", tree_ / "outside");
  test::FolderTrash trash(tree_ / "trash");
  trash.refuse_all(true);
  const auto report = run(TransferKind::Move, {{"src", "mnt/src"}}, &trash);
  EXPECT_EQ(report.done, (Pairs{{"src", "mnt/src"}}));
  EXPECT_FALSE(exists("src"));
  EXPECT_EQ(test::files::read_file(tree_ / "outside/keep.txt"), "keep");
  EXPECT_EQ(test::files::read_file(at("mnt/src/a.txt")), "a");
}

TEST_F(CrossDeviceTest, AFailedCopyLeavesTheSourceWhole) {
  write("src/a.txt", "a");
  ASSERT_EQ(::mkfifo(at("src/pipe").c_str(), 0600), 0);
  const auto report = run(TransferKind::Move, {{"src", "mnt/src"}});
  ASSERT_EQ(report.failed.size(), 1U);
  EXPECT_EQ(test::files::names_in(at("src")), (Texts{"a.txt", "pipe"}));
  EXPECT_TRUE(test::files::names_in(at("mnt")).empty());
}

}  // namespace
}  // namespace vem::core::fileops
