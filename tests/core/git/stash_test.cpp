#include "core/git/stash.h"

#include <gtest/gtest.h>

#include "core/git/git_test_repo.h"

namespace vem::core::git::stash {
namespace {

using std::string_literals::operator""s;
using test::await_task;
using test::GitRepo;

TEST(StashList, Parse) {
  const std::string a(40, 'a');
  const std::string b(40, 'b');
  EXPECT_TRUE(parse_list("").empty());
  const auto entries = parse_list("\n"s + a + "\0p1 p2 p3\0x\0On main: one\0"s +
                                  "bad\0p\0 1\0skip\0"s + b + "\0p\0+5\0\0"s + b + "\0p\0"s);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (StashEntry{0, a, 0, "On main: one", true}));
  EXPECT_EQ(entries[1], (StashEntry{2, b, 5, "", false}));
}

TEST(Stash, ListVerifyAndDrop) {
  GitRepo repo;
  repo.commit_file("f", "1\n", "base");
  EXPECT_TRUE(await_task(list(repo.root())).value().empty());
  repo.write("f", "2\n");
  repo.git({"stash", "push", "-q", "-m", "first"});
  repo.write("f", "3\n");
  repo.write("u", "untracked\n");
  repo.git({"stash", "push", "-q", "-u", "-m", "second"});
  auto entries = await_task(list(repo.root()));
  ASSERT_TRUE(entries) << entries.error().to_string();
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ(entries->at(0).index, 0u);
  EXPECT_TRUE(entries->at(0).untracked);
  EXPECT_NE(entries->at(0).message.find("second"), std::string::npos);
  EXPECT_FALSE(entries->at(1).untracked);

  std::string upper = entries->at(0).hash;
  for (char& c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(await_task(verify(repo.root(), 0, upper)).error().is<CoreError::ChangedOnDisk>());
  EXPECT_EQ(await_task(verify(repo.root(), 0, "abc")).error().to_string(),
            "invalid argument: invalid commit: abc");
  EXPECT_EQ(await_task(verify(repo.root(), 1, entries->at(1).hash)).value(), "stash@{1}");

  repo.git({"stash", "drop", "-q"});  // another program drops the newest stash
  auto dropped = await_task(drop_stash(repo.root(), 0, entries->at(0).hash));
  ASSERT_FALSE(dropped);
  EXPECT_TRUE(dropped.error().is<CoreError::ChangedOnDisk>());
  ASSERT_TRUE(await_task(drop_stash(repo.root(), 0, entries->at(1).hash)));
  EXPECT_TRUE(await_task(list(repo.root())).value().empty());
}

}  // namespace
}  // namespace vem::core::git::stash
