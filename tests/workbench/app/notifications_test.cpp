#include "workbench/app/notifications.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/support/log_capture.h"

namespace vem::workbench::notify {
namespace {

using std::chrono::seconds;

TEST(Notifications, KeepsTheNewestFourInOrder) {
  Notifications list;
  const Clock::time_point now{};
  for (int i = 1; i <= 5; ++i)
    list.push_for(kInfo, fmt::format("n{}", i), now, 6);
  ASSERT_EQ(list.toasts().size(), 4u);
  EXPECT_EQ(list.toasts().front().message, "n2");
  EXPECT_EQ(list.toasts().front().id, 2u);
  EXPECT_EQ(list.toasts().back().id, 5u);
  EXPECT_EQ(list.next_id(), 5u);
}

TEST(Notifications, SameTextTwiceIsShownTwice) {
  Notifications list;
  list.push("saved", Clock::time_point{});
  list.push("saved", Clock::time_point{});
  EXPECT_EQ(list.toasts().size(), 2u);
}

TEST(Notifications, ExpireReturnsTheTimeToTheNextExpiry) {
  Notifications list;
  const Clock::time_point start{};
  list.push_for(kInfo, "a", start, 3);
  list.push_for(kInfo, "b", start, 8);
  EXPECT_EQ(list.expire(start), std::optional<Clock::duration>(seconds(3)));
  // A toast whose expiry equals the time is removed.
  EXPECT_EQ(list.expire(start + seconds(3)), std::optional<Clock::duration>(seconds(5)));
  EXPECT_EQ(list.toasts().size(), 1u);
  EXPECT_EQ(list.expire(start + seconds(8)), std::nullopt);
  EXPECT_EQ(list.expire(start + seconds(9)), std::nullopt);
}

TEST(Notifications, ErrorsAreLoggedAtWarnLevel) {
  test::LogCapture capture;
  Notifications list;
  list.push_for(kError, "disk full", Clock::time_point{}, 12);
  list.push_for(kWarning, "careful", Clock::time_point{}, 9);
  EXPECT_TRUE(capture.contains({"WARN", "notify", "disk full"}));
  EXPECT_TRUE(capture.contains({"INFO", "notify", "careful"}));
}

}  // namespace
}  // namespace vem::workbench::notify
