// Telling whether a recorded process still runs: /proc parsing, the identity
// files and the judgement, with real processes.

#include "core/runtime/process_identity.h"

#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/json/read.h"
#include "core/json/write.h"
#include "core/support/runtime_fixture.h"

namespace vem::core::runtime {
namespace {

using State = Liveness::State;

std::string stat_line(std::string_view comm, std::string_view start) {
  // Fields 3 to 21, then the start time as field 22, then more.
  return fmt::format("4242 ({}) S 1 4242 4242 0 -1 4194560 100 0 0 0 1 2 0 0 20 0 1 0 {} 1 2 3\n",
                     comm, start);
}

TEST(ProcessIdentity, StartTimeIsField22AfterTheLastParenthesis) {
  EXPECT_EQ(start_time_in_stat(stat_line("vemi", "123456")), 123456u);
  EXPECT_EQ(start_time_in_stat(stat_line("a) b (c", "77")), 77u);
  EXPECT_EQ(start_time_in_stat(stat_line("x", "+88")), 88u);
  EXPECT_EQ(start_time_in_stat(stat_line("x", "12a")), std::nullopt);
  EXPECT_EQ(start_time_in_stat(stat_line("x", "-1")), std::nullopt);
  EXPECT_EQ(start_time_in_stat("4242 (x) S 1 2 3\n"), std::nullopt);
  EXPECT_EQ(start_time_in_stat("no parenthesis at all"), std::nullopt);
  // Our own start time is readable and stays the same.
  const auto own = start_time(static_cast<std::uint32_t>(::getpid()));
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(ProcessIdentity::self().start, own);
}

TEST(ProcessIdentity, IdentityFilesAreTrimmedAndChecked) {
  EXPECT_EQ(machine_id_in("3d1219c7c4c5404aaa1f6d2a48adfda4\n"),
            "3d1219c7c4c5404aaa1f6d2a48adfda4");
  EXPECT_EQ(machine_id_in("ABCDEF0123"), "ABCDEF0123");
  EXPECT_EQ(machine_id_in("3d1219c7-c4c5"), std::nullopt);
  EXPECT_EQ(machine_id_in(std::string(65, 'a')), std::nullopt);
  EXPECT_EQ(machine_id_in(std::string(64, 'a')), std::string(64, 'a'));
  EXPECT_EQ(machine_id_in(" \n"), std::nullopt);
  EXPECT_EQ(boot_id_in("766aa1a8-b5bb-4984-8d22-3c4f49503f9c\n"),
            "766aa1a8-b5bb-4984-8d22-3c4f49503f9c");
  EXPECT_EQ(boot_id_in(""), std::nullopt);
  EXPECT_EQ(boot_id_in(std::string(65, 'b')), std::nullopt);
}

TEST(ProcessIdentity, ProgramNamesAreExact) {
  for (const char* name : {"vemi", "vem-ide", "vem-native"})
    EXPECT_TRUE(is_vemi_program(name)) << name;
  for (const char* name : {"Vemi", "VEMI", "vemi2", "vem-ide-x", "vem", ""})
    EXPECT_FALSE(is_vemi_program(name)) << name;
  const auto own = process_name(static_cast<std::uint32_t>(::getpid()));
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(*own, "vem_core_tests");
}

TEST(ProcessIdentity, LivenessJudgesMachineBootIdAndStartTime) {
  const ProcessIdentity self = ProcessIdentity::self();
  ASSERT_TRUE(self.start.has_value());
  const ProcessIdentity ended = test::ended_process();
  const HostIds here{"aaaa", "boot-1"};

  struct Case {
    std::string name;
    ProcessIdentity identity;
    std::optional<std::string> machine;
    HostIds here;
    Liveness expected;
  };
  const auto with = [](ProcessIdentity identity, std::optional<std::string> boot) {
    identity.boot = std::move(boot);
    return identity;
  };
  const std::uint32_t pid = self.pid;
  const std::vector<Case> cases = {
      {"running", with(self, "boot-1"), "aaaa", here, {State::Running, ""}},
      {"no machine, no boot", with(self, std::nullopt), std::nullopt, here, {State::Running, ""}},
      {"earlier boot",
       with(self, "boot-0"),
       "aaaa",
       here,
       {State::Gone, "recorded in an earlier boot"}},
      {"other machine and boot",
       with(self, "boot-0"),
       "bbbb",
       here,
       {State::CannotTell, "recorded on another machine or boot"}},
      {"boot differs, no machine recorded",
       with(self, "boot-0"),
       std::nullopt,
       here,
       {State::CannotTell, "recorded on another machine or boot"}},
      {"other machine",
       with(self, "boot-1"),
       "bbbb",
       here,
       {State::CannotTell, "recorded on another machine"}},
      {"machine id unreadable here",
       with(self, std::nullopt),
       "aaaa",
       HostIds{},
       {State::CannotTell, "recorded on another machine"}},
      {"pid 0",
       ProcessIdentity{0, 1, std::nullopt},
       std::nullopt,
       here,
       {State::CannotTell, "cannot tell whether process 0 runs"}},
      {"pid beyond 2^31",
       ProcessIdentity{0x80000000u, 1, std::nullopt},
       std::nullopt,
       here,
       {State::CannotTell, "cannot tell whether process 2147483648 runs"}},
      {"ended",
       with(ended, std::nullopt),
       std::nullopt,
       here,
       {State::Gone, fmt::format("process {} is not running", ended.pid)}},
      {"another process now",
       ProcessIdentity{pid, *self.start + 1, std::nullopt},
       std::nullopt,
       here,
       {State::Gone,
        fmt::format("process {} is another process now (its start time differs)", pid)}},
      {"no start time",
       ProcessIdentity{pid, std::nullopt, std::nullopt},
       std::nullopt,
       here,
       {State::CannotTell,
        fmt::format("process {} runs and its start time cannot be compared", pid)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.identity.liveness_on(c.machine, c.here), c.expected) << c.name;
  }
}

TEST(ProcessIdentity, ALiveProcessOfAnotherUserRuns) {
  // Process 1 belongs to root; signal 0 is refused for others, which still
  // means it exists.
  const ProcessIdentity init{1, start_time(1), std::nullopt};
  if (!init.start) GTEST_SKIP() << "process 1 is not visible here";
  EXPECT_EQ(init.liveness_on(std::nullopt, HostIds{}).state, State::Running);
}

TEST(ProcessIdentity, JsonLeavesOutWhatIsAbsentAndReadsStrictly) {
  const ProcessIdentity full{42, 99, "b"};
  EXPECT_EQ(json::write(full, {json::Layout::Compact}).value(),
            R"({"pid":42,"start":99,"boot":"b"})");
  EXPECT_EQ(
      json::write(ProcessIdentity{42, std::nullopt, std::nullopt}, {json::Layout::Compact}).value(),
      R"({"pid":42})");

  EXPECT_EQ(json::read<ProcessIdentity>(R"({"pid":42,"start":99,"boot":"b","other":1})").value(),
            full);
  EXPECT_EQ(json::read<ProcessIdentity>(R"({"pid":42,"start":null,"boot":null})").value(),
            (ProcessIdentity{42, std::nullopt, std::nullopt}));
  for (const char* bad :
       {R"({"start":1})", R"({"pid":42,"pid":43})", R"({"pid":"42"})", R"({"pid":-1})",
        R"({"pid":4294967296})", R"({"pid":1,"boot":5})", R"([42])"}) {
    EXPECT_FALSE(json::read<ProcessIdentity>(bad).has_value()) << bad;
  }
}

TEST(ProcessIdentity, OtherPidNamespacesCannotBeSeenFromInsideOne) {
  char link[64] = {};
  const ssize_t n = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
  const bool initial =
      n > 0 && std::string(link, static_cast<std::size_t>(n)) == "pid:[4026531836]";
  const Answer answer = vemi_in_other_pid_namespace();
  if (!initial) {
    EXPECT_EQ(answer, Answer::CannotTell);
  } else {
    // Whether some vemi runs in a container here is the machine's business;
    // the answer is a definite one.
    EXPECT_NE(answer, Answer::CannotTell);
  }
}

}  // namespace
}  // namespace vem::core::runtime
