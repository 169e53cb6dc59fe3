#include "core/fileops/transfer_plan.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/fileops/fileops_fixture.h"
#include "core/fileops/identity.h"

namespace vem::core::fileops {
namespace {

namespace fs = std::filesystem;

using PlanTest = FileOpsTest;

TEST(NormalizeSources, DropsRepeatsEmptiesAndNestedOnes) {
  using Paths = std::vector<std::string>;
  EXPECT_EQ(normalize_sources({"src", "src/a.txt", "src"}), (Paths{"src"}));
  EXPECT_EQ(normalize_sources({"src/a/b", "", "SRC/a", "srcx/a", "src"}),
            (Paths{"SRC/a", "srcx/a", "src"}));
}

TEST_F(PlanTest, InPlaceMovesAndDuplicates) {
  write("src/a.txt", "a");
  write("src/a copy.txt", "a");
  const auto move = plan_transfer(workspace_, {"src/a.txt"}, "src", TransferKind::Move);
  ASSERT_TRUE(move.has_value()) << move.error().to_string();
  EXPECT_TRUE(move->items.empty());
  EXPECT_EQ(move->already_there, (std::vector<std::string>{"src/a.txt"}));

  const auto copy = plan_transfer(workspace_, {"src/a.txt"}, "/src/", TransferKind::Copy);
  ASSERT_TRUE(copy.has_value()) << copy.error().to_string();
  EXPECT_EQ(copy->target, "src");
  ASSERT_EQ(copy->items.size(), 1U);
  EXPECT_EQ(copy->items[0],
            (PlannedItem{"src/a.txt", "src/a copy 2.txt", std::nullopt, false, false}));
}

TEST_F(PlanTest, RefusalsKeepTheRestOfThePlan) {
  mkdir("src/lib");
  write("keep.txt", "k");
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
  tree_.write("outside/x", "x");
  tree_.link("project/out", tree_ / "outside");
  const auto into_self = plan_transfer(workspace_, {"src", "pipe", "gone", "", "keep.txt", "out/x"},
                                       "src", TransferKind::Copy);
  ASSERT_TRUE(into_self.has_value()) << into_self.error().to_string();
  EXPECT_EQ(
      into_self->refused,
      (std::vector<Refused>{{"src", "a folder cannot be put into itself"},
                            {"pipe", "it is neither a file nor a folder"},
                            {"gone", "it no longer exists"},
                            {"out/x", "access denied: out/x resolves outside the workspace"}}));
  ASSERT_EQ(into_self->items.size(), 1U);
  EXPECT_EQ(into_self->items[0].destination, "src/keep.txt");

  const auto inside = plan_transfer(workspace_, {"src"}, "src/lib", TransferKind::Move);
  EXPECT_EQ(inside->refused,
            (std::vector<Refused>{{"src", "a folder cannot be put into a folder inside it"}}));

  EXPECT_EQ(plan_transfer(workspace_, {"."}, "src", TransferKind::Copy)->refused,
            (std::vector<Refused>{
                {".", "invalid argument: the project folder itself cannot be changed here"}}));
  EXPECT_EQ(plan_transfer(workspace_, {"keep.txt"}, "out", TransferKind::Copy).error().to_string(),
            "access denied: out resolves outside the workspace");
  EXPECT_EQ(plan_transfer(workspace_, {"keep.txt"}, "..", TransferKind::Copy).error().to_string(),
            "access denied: ..");
  EXPECT_EQ(plan_transfer(workspace_, {"src"}, "keep.txt", TransferKind::Copy).error().to_string(),
            "invalid argument: keep.txt is not a folder");
}

TEST_F(PlanTest, CollisionsOnDiskAndWithinThePlan) {
  write("a.txt", "a");
  write("A.txt", "A");
  mkdir("dst");
  write("name", "file");
  mkdir("folder");
  mkdir("dst/name");
  write("dst/folder", "file");
  mkdir("linked");
  mkdir("dst/real");
  tree_.link("project/dst/linked", "real");

  const auto plan = plan_transfer(workspace_, {"a.txt", "A.txt", "name", "folder", "linked"}, "dst",
                                  TransferKind::Move);
  ASSERT_TRUE(plan.has_value()) << plan.error().to_string();
  ASSERT_EQ(plan->items.size(), 5U);
  EXPECT_EQ(plan->items[0].collision, std::nullopt);
  EXPECT_EQ(plan->items[1].collision,
            (Collision{"dst/A.txt", false, true, CollisionKind::FileOnFile}));
  EXPECT_EQ(plan->items[2].collision,
            (Collision{"dst/name", false, false, CollisionKind::FileOnFolder}));
  EXPECT_EQ(plan->items[3].collision,
            (Collision{"dst/folder", false, false, CollisionKind::FolderOnFile}));
  EXPECT_EQ(plan->items[4].collision,
            (Collision{"dst/linked", false, false, CollisionKind::FolderOnFile}));
  EXPECT_TRUE(plan->items[3].is_folder);
}

TEST_F(PlanTest, IdentityOfEntries) {
  mkdir("empty");
  write("full/a.txt", "12345");
  write("full/sub/b.txt", "12");
  EXPECT_EQ(identity(workspace_, "missing"), std::nullopt);
  EXPECT_EQ(identity(workspace_, ""), std::nullopt);

  const auto empty = identity(workspace_, "empty");
  ASSERT_TRUE(empty.has_value());
  ASSERT_TRUE(empty->tree.has_value());
  struct stat status {};
  ASSERT_EQ(::lstat(at("empty").c_str(), &status), 0);
  EXPECT_EQ(empty->tree->newest, static_cast<EpochNanos>(status.st_mtim.tv_sec) * 1'000'000'000U +
                                     static_cast<EpochNanos>(status.st_mtim.tv_nsec));
  EXPECT_EQ(empty->tree->entries, 0U);
  EXPECT_EQ(empty->tree->bytes, 0U);
  EXPECT_TRUE(empty->is_folder);

  const auto full = identity(workspace_, "full");
  ASSERT_TRUE(full->tree.has_value());
  EXPECT_EQ(full->tree->entries, 3U);
  EXPECT_EQ(full->tree->bytes, 7U);

  const auto file = identity(workspace_, "full/a.txt");
  EXPECT_EQ(file->size, 5U);
  EXPECT_TRUE(file->modified.has_value());
  EXPECT_FALSE(file->tree.has_value());
}

TEST_F(PlanTest, AFolderWithTooManyEntriesHasNoTreeStamp) {
  mkdir("big");
  for (std::uint64_t i = 0; i <= kMaxTreeEntries; ++i) {
    const int fd = ::creat(at("big/" + std::to_string(i)).c_str(), 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  const auto big = identity(workspace_, "big");
  ASSERT_TRUE(big.has_value());
  EXPECT_FALSE(big->tree.has_value());
}

}  // namespace
}  // namespace vem::core::fileops
