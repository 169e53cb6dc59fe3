#include "core/update/build_identity.h"

#include <gtest/gtest.h>

#include "core/update/availability.h"

namespace vem::core::update {
namespace {

TEST(BuildIdentity, CompiledBuildIsADevelopmentBuild) {
  const BuildIdentity& build = BuildIdentity::compiled();
  EXPECT_EQ(build.version, "0.1.0");
  EXPECT_FALSE(build.release.has_value());
  EXPECT_FALSE(build.commit.has_value());
  EXPECT_FALSE(build.channel.has_value());
  EXPECT_EQ(build.describe(), "0.1.0");
#if defined(__x86_64__)
  EXPECT_EQ(arch_name(build.arch), "x86_64");
#endif
}

TEST(BuildIdentity, DescribeNeedsReleaseAndCommit) {
  struct Case {
    std::optional<std::uint64_t> release;
    std::optional<std::string> commit;
    std::string text;
  };
  const std::vector<Case> cases = {
      {42, "0123456789abcdef0123", "2.0.0 (release 42, 0123456789ab)"},
      {7, "abc", "2.0.0 (release 7, abc)"},  // a short commit is shown whole
      {42, std::nullopt, "2.0.0"},
      {std::nullopt, "0123456789abcdef", "2.0.0"},
  };
  for (const Case& c : cases) {
    const BuildIdentity identity{.release = c.release,
                                 .version = "2.0.0",
                                 .commit = c.commit,
                                 .channel = Channel::Stable,
                                 .arch = Arch::X86_64};
    EXPECT_EQ(identity.describe(), c.text);
  }
}

TEST(BuildIdentity, ManifestNames) {
  EXPECT_EQ(channel_name(Channel::Stable), "stable");
  EXPECT_EQ(channel_name(Channel::Staging), "staging");
  EXPECT_EQ(arch_name(Arch::X86_64), "x86_64");
  EXPECT_EQ(arch_name(Arch::Arm64), "arm64");
  EXPECT_EQ(arch_name(Arch::Universal), "universal");
  EXPECT_EQ(arch_name(Arch::Other), "other");
}

TEST(Availability, DevelopmentBuildHasUpdatesOffWithTheReason) {
  const Availability availability = Availability::current();
  EXPECT_FALSE(availability.updates_on());
  EXPECT_EQ(availability.feed_or_reason(),
            "Updates are off in this build: only official builds from vemi.dev update "
            "themselves. Development builds never check.");
}

TEST(Availability, AvailableReportsItsFeed) {
  const Availability availability =
      Availability::Available{FeedConfig{"https://vemi.dev/vemi/updates/v1/stable.json"}};
  EXPECT_TRUE(availability.updates_on());
  EXPECT_EQ(availability.feed_or_reason(), "https://vemi.dev/vemi/updates/v1/stable.json");
}

}  // namespace
}  // namespace vem::core::update
