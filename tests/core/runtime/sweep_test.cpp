// The sweep over forged runtime roots: every state it gives, every refusal,
// and removals that touch only what was verified stale.

#include "core/runtime/sweep.h"

#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/runtime/instance.h"
#include "core/support/runtime_fixture.h"

namespace vem::core::runtime::sweep {
namespace {

namespace fs = std::filesystem;

const std::string kIdA = "aaaaaaaaaaaaaaaa0123456789abcdef";
const std::string kIdB = "bbbbbbbbbbbbbbbb0123456789abcdef";

class Sweep : public ::testing::Test {
 protected:
  void SetUp() override {
    location_ = Location::at(temp_.path(), BaseSource::Override);
    ASSERT_TRUE(location_.ensure_root().has_value());
    if (!machine_id()) GTEST_SKIP() << "this machine has no readable machine id";
  }

  fs::path root() const { return location_.root; }

  // An old instance directory whose owner record names the given process.
  fs::path forge(const std::string& id32, const ProcessIdentity& process, bool lock = true) {
    const fs::path dir = root() / id32.substr(0, 16);
    test::forge_instance(dir, test::marker_for(id32, process), lock);
    test::make_old(dir);
    return dir;
  }

  Report sweep(Removal removal = {}, Options options = {}) const {
    options.legacy = false;
    return run(location_, options, removal);
  }

  const Finding& only_finding(const Report& report) {
    EXPECT_EQ(report.findings.size(), 1u);
    return report.findings.at(0);
  }

  test::TempTree temp_;
  Location location_;
};

TEST_F(Sweep, AnEmptyOrMissingRootGivesNothing) {
  Report report = sweep();
  EXPECT_TRUE(report.findings.empty());
  EXPECT_FALSE(report.root_problem);
  EXPECT_FALSE(report.truncated);

  // A missing root is not made just to look into it.
  const Location elsewhere = Location::at(temp_.path() / "none", BaseSource::Override);
  report = run(elsewhere, Options{}, Removal{true, std::nullopt});
  EXPECT_TRUE(report.findings.empty());
  EXPECT_FALSE(report.root_problem);
  EXPECT_FALSE(fs::exists(temp_.path() / "none"));
}

TEST_F(Sweep, ARootThatIsNotPrivateIsNotScanned) {
  ::chmod(root().c_str(), 0755);
  forge(kIdA, test::ended_process());
  const Report report = sweep(Removal{true, std::nullopt});
  EXPECT_EQ(report.root_problem, "others have access (mode 755)");
  EXPECT_TRUE(report.findings.empty());
  EXPECT_TRUE(fs::exists(root() / kIdA.substr(0, 16)));
}

TEST_F(Sweep, TheInstanceOfAnEndedProcessIsStaleAndRemovedWithItsFolders) {
  const ProcessIdentity ended = test::ended_process();
  const fs::path dir = forge(kIdA, ended);
  fs::create_directory(dir / "mcp-0123abcd");
  test::write_fixture_file(dir / "mcp-0123abcd" / "session-1.json", "{}");
  test::make_socket(dir / "mcp-0123abcd" / "mcp.sock", false);
  fs::create_directory(dir / "env-89abcdef");
  test::write_fixture_file(dir / "env-89abcdef" / "dev.sh", "");
  test::make_old(dir);

  Report report = sweep();
  Finding finding = only_finding(report);
  EXPECT_EQ(finding.path, dir);
  EXPECT_EQ(finding.kind, FindingKind::Instance);
  EXPECT_EQ(finding.state, FindingState::Stale);
  EXPECT_EQ(finding.action, FindingAction::Remove);
  EXPECT_EQ(finding.reason,
            fmt::format("its lock is free and process {} is not running", ended.pid));
  EXPECT_EQ(finding.owner, fmt::format("vemi 0.1.0 instance aaaaaaaa\u2026, pid {}", ended.pid));
  EXPECT_EQ(finding.created, 1700000000u);
  EXPECT_EQ(finding.entries, 4u);
  EXPECT_FALSE(finding.outcome);
  EXPECT_TRUE(fs::exists(dir));  // nothing removed without being asked

  report = sweep(Removal{true, std::nullopt});
  finding = only_finding(report);
  EXPECT_EQ(finding.outcome, "removed");
  EXPECT_EQ(report.removed(), 1u);
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_TRUE(fs::exists(root()));
}

TEST_F(Sweep, ALiveInstanceIsActiveAndUntouched) {
  // Made by this process, so its lock is held by another open file.
  auto live = Instance::create(location_, kMaxResources);
  ASSERT_TRUE(live.has_value());
  const Report report = sweep(Removal{true, std::nullopt});
  const Finding& finding = only_finding(report);
  EXPECT_EQ(finding.state, FindingState::Active);
  EXPECT_EQ(finding.reason, "its lock is held: the owner runs");
  EXPECT_EQ(finding.owner, fmt::format("vemi 0.1.0 instance {}\u2026, pid {}",
                                       (*live)->id().substr(0, 8), ::getpid()));
  EXPECT_FALSE(finding.outcome);
  EXPECT_TRUE(fs::exists((*live)->dir() / "owner.json"));

  // Even a record that names an ended process counts for nothing while
  // another process holds the lock.
  const fs::path dir = forge(kIdB, test::ended_process());
  test::LockHolder holder(dir / "lock");
  const Report again = sweep(Removal{true, std::nullopt});
  ASSERT_EQ(again.findings.size(), 2u);
  for (const Finding& each : again.findings) {
    EXPECT_EQ(each.state, FindingState::Active) << each.path;
    EXPECT_FALSE(each.outcome) << each.path;
  }
  EXPECT_TRUE(fs::exists(dir / "owner.json"));
}

TEST_F(Sweep, TheOwnInstanceIsReportedAndNeverTouched) {
  const fs::path dir = forge(kIdA, test::ended_process());
  Options options;
  options.own = kIdA.substr(0, 16);
  const Report report = sweep(Removal{true, std::nullopt}, options);
  const Finding& finding = only_finding(report);
  EXPECT_EQ(finding.state, FindingState::Own);
  EXPECT_EQ(finding.reason, "this process's instance");
  EXPECT_EQ(finding.owner, fmt::format("this process (pid {})", ::getpid()));
  EXPECT_TRUE(fs::exists(dir / "owner.json"));
}

TEST_F(Sweep, EachStateComesWithItsReason) {
  const ProcessIdentity ended = test::ended_process();
  const ProcessIdentity self = ProcessIdentity::self();
  const std::string other_boot = "00000000-0000-0000-0000-000000000000";

  struct Case {
    std::string name;
    std::function<fs::path(const std::string& id32)> make;
    FindingKind kind;
    FindingState state;
    std::string reason;
  };
  const auto with_marker = [&](std::function<void(Marker&)> change, bool lock = true) {
    return [this, change, lock, ended](const std::string& id32) {
      Marker marker = test::marker_for(id32, ended);
      change(marker);
      const fs::path dir = root() / id32.substr(0, 16);
      test::forge_instance(dir, marker, lock);
      test::make_old(dir);
      return dir;
    };
  };
  const std::vector<Case> cases = {
      {"young, no record",
       [this](const std::string& id32) {
         const fs::path dir = root() / id32.substr(0, 16);
         test::forge_instance(dir, std::nullopt);
         return dir;
       },
       FindingKind::Instance, FindingState::Ambiguous, "no marker yet; it may be being created"},
      {"old, only a free lock",
       [this](const std::string& id32) {
         const fs::path dir = root() / id32.substr(0, 16);
         test::forge_instance(dir, std::nullopt);
         test::make_old(dir);
         return dir;
       },
       FindingKind::Instance, FindingState::Stale, "no marker and no content; its lock is free"},
      {"old and empty",
       [this](const std::string& id32) {
         const fs::path dir = root() / id32.substr(0, 16);
         test::forge_instance(dir, std::nullopt, false);
         test::make_old(dir);
         return dir;
       },
       FindingKind::Instance, FindingState::Stale, "no marker and no content; its lock is free"},
      {"old, a folder but no record",
       [this](const std::string& id32) {
         const fs::path dir = root() / id32.substr(0, 16);
         test::forge_instance(dir, std::nullopt);
         fs::create_directory(dir / "hooks-00000000");
         test::make_old(dir);
         return dir;
       },
       FindingKind::Instance, FindingState::Ambiguous, "no ownership marker"},
      {"young with a record of an ended process",
       [this, ended](const std::string& id32) {
         const fs::path dir = root() / id32.substr(0, 16);
         test::forge_instance(dir, test::marker_for(id32, ended));
         return dir;
       },
       FindingKind::Instance, FindingState::Stale,
       fmt::format("its lock is free and process {} is not running", ended.pid)},
      {"young with a broken record",
       [this](const std::string& id32) {
         const fs::path dir = root() / id32.substr(0, 16);
         test::forge_instance(dir, std::nullopt);
         test::write_fixture_file(dir / "owner.json", "{");
         return dir;
       },
       FindingKind::Instance, FindingState::Ambiguous,
       "the ownership marker is not vemi's; it may be being created"},
      {"free lock, owner still runs", with_marker([&](Marker& m) { m.process = self; }),
       FindingKind::Instance, FindingState::Ambiguous,
       "its lock is free, but its owner process still runs"},
      {"no lock file, owner still runs", with_marker([&](Marker& m) { m.process = self; }, false),
       FindingKind::Instance, FindingState::Active,
       "it has no lock file, but its owner process still runs"},
      {"no lock file, owner ended", with_marker([](Marker&) {}, false), FindingKind::Instance,
       FindingState::Stale,
       fmt::format("it has no lock file and process {} is not running", ended.pid)},
      {"earlier boot", with_marker([&](Marker& m) { m.process.boot = other_boot; }),
       FindingKind::Instance, FindingState::Stale,
       "its lock is free and recorded in an earlier boot"},
      {"other machine", with_marker([](Marker& m) { m.machine = "ffff"; }), FindingKind::Instance,
       FindingState::Ambiguous, "its lock is free, but recorded on another machine"},
      {"other machine and boot", with_marker([&](Marker& m) {
         m.machine = "ffff";
         m.process.boot = other_boot;
       }),
       FindingKind::Instance, FindingState::Ambiguous,
       "its lock is free, but recorded on another machine or boot"},
      {"another user's record", with_marker([](Marker& m) { m.uid = 4000000; }),
       FindingKind::Instance, FindingState::Ambiguous, "the ownership marker names another user"},
      {"an unexpected file",
       [this, ended](const std::string& id32) {
         const fs::path dir = forge(id32, ended);
         test::write_fixture_file(dir / "notes.txt", "");
         test::make_old(dir);
         return dir;
       },
       FindingKind::Instance, FindingState::Ambiguous, "it contains an entry vemi does not make"},
      {"a link inside",
       [this, ended](const std::string& id32) {
         const fs::path dir = forge(id32, ended);
         fs::create_symlink("/etc", dir / "hooks-00000000");
         test::make_old(dir);
         return dir;
       },
       FindingKind::Instance, FindingState::Ambiguous, "it contains a symbolic link"},
      {"a resource folder with a stranger",
       [this, ended](const std::string& id32) {
         const fs::path dir = forge(id32, ended);
         fs::create_directory(dir / "hooks-00000000");
         test::write_fixture_file(dir / "hooks-00000000" / "hooks.sock", "a file, not a socket");
         test::make_old(dir);
         return dir;
       },
       FindingKind::Instance, FindingState::Ambiguous,
       "a hooks directory contains an entry vemi does not make"},
      {"65 entries",
       [this, ended](const std::string& id32) {
         const fs::path dir = forge(id32, ended);
         for (int i = 0; i < 63; ++i)
           fs::create_directory(dir / fmt::format("orch-{:08x}", i));
         test::make_old(dir);
         return dir;
       },
       FindingKind::Instance, FindingState::Ambiguous, "more entries than vemi makes"},
      {"the lock is a folder",
       [this, ended](const std::string& id32) {
         const fs::path dir = root() / id32.substr(0, 16);
         test::forge_instance(dir, test::marker_for(id32, ended), false);
         fs::create_directory(dir / "lock");
         test::make_old(dir);
         return dir;
       },
       FindingKind::Instance, FindingState::Ambiguous, "it contains an entry vemi does not make"},
      {"open to others",
       [this, ended](const std::string& id32) {
         const fs::path dir = forge(id32, ended);
         ::chmod(dir.c_str(), 0755);
         return dir;
       },
       FindingKind::Instance, FindingState::Ambiguous, "others have access (mode 755)"},
      {"a file named like an instance",
       [this](const std::string& id32) {
         const fs::path file = root() / id32.substr(0, 16);
         test::write_fixture_file(file, "");
         return file;
       },
       FindingKind::Unknown, FindingState::Ambiguous, "not a directory (or a symbolic link)"},
      {"a link named like an instance",
       [this, ended](const std::string& id32) {
         const fs::path target = temp_.path() / "target";
         test::forge_instance(target, test::marker_for(id32, ended));
         test::make_old(target);
         const fs::path link = root() / id32.substr(0, 16);
         fs::create_directory_symlink(target, link);
         return link;
       },
       FindingKind::Unknown, FindingState::Ambiguous, "not a directory (or a symbolic link)"},
      {"a stranger's name",
       [this](const std::string&) {
         const fs::path dir = root() / "notes";
         fs::create_directory(dir);
         return dir;
       },
       FindingKind::Unknown, FindingState::Ambiguous, "not an vemi instance directory"},
  };
  for (const Case& c : cases) {
    const fs::path dir = c.make(kIdA);
    const Report report = sweep();
    ASSERT_EQ(report.findings.size(), 1u) << c.name;
    const Finding& finding = report.findings[0];
    EXPECT_EQ(finding.path, dir) << c.name;
    EXPECT_EQ(finding.kind, c.kind) << c.name;
    EXPECT_EQ(finding.state, c.state) << c.name;
    EXPECT_EQ(finding.reason, c.reason) << c.name;
    EXPECT_EQ(finding.action,
              c.state == FindingState::Stale ? FindingAction::Remove : FindingAction::Keep)
        << c.name;

    // Only what is stale goes when everything may be removed.
    const Report removing = sweep(Removal{true, std::nullopt});
    EXPECT_EQ(fs::exists(fs::symlink_status(dir)), c.state != FindingState::Stale) << c.name;
    if (c.state != FindingState::Stale) {
      EXPECT_FALSE(removing.findings[0].outcome) << c.name;
    }
    std::error_code ec;
    ::chmod(dir.c_str(), 0700);
    fs::remove_all(dir, ec);
  }
  // The link's target was never entered.
  EXPECT_TRUE(fs::exists(temp_.path() / "target" / "owner.json"));
}

TEST_F(Sweep, AnotherUsersInstanceIsForeign) {
  if (!test::can_chown()) GTEST_SKIP() << "needs root to hand a folder to another user";
  const fs::path dir = forge(kIdA, test::ended_process());
  ASSERT_EQ(::chown(dir.c_str(), 1001, 1001), 0);
  const Report report = sweep(Removal{true, std::nullopt});
  const Finding& finding = only_finding(report);
  EXPECT_EQ(finding.state, FindingState::Foreign);
  EXPECT_EQ(finding.reason, "it belongs to user 1001");
  EXPECT_TRUE(fs::exists(dir / "owner.json"));
}

TEST_F(Sweep, OnlyTheListedStaleEntriesAreRemoved) {
  const fs::path a = forge(kIdA, test::ended_process());
  const fs::path b = forge(kIdB, test::ended_process());
  const fs::path live = forge("cccccccccccccccc0123456789abcdef", ProcessIdentity::self());

  const Report report = sweep(Removal{true, std::vector<fs::path>{b, live}});
  ASSERT_EQ(report.findings.size(), 3u);
  EXPECT_FALSE(report.findings[0].outcome);
  EXPECT_EQ(report.findings[1].outcome, "removed");
  EXPECT_FALSE(report.findings[2].outcome);  // listed, but not stale
  EXPECT_EQ(report.findings[2].state, FindingState::Ambiguous);
  EXPECT_TRUE(fs::exists(a));
  EXPECT_FALSE(fs::exists(b));
  EXPECT_TRUE(fs::exists(live));
}

TEST_F(Sweep, LimitsCutTheSweepShort) {
  for (int i = 0; i < 4097; ++i)
    test::write_fixture_file(root() / fmt::format("x{:04}", i), "");
  Report report = run(location_, Options{}, Removal{});
  EXPECT_TRUE(report.truncated);
  EXPECT_EQ(report.findings.size(), 4096u);

  Options options;
  options.budget = std::chrono::nanoseconds(0);
  report = run(location_, options, Removal{});
  EXPECT_TRUE(report.truncated);
  EXPECT_TRUE(report.findings.empty());
}

TEST_F(Sweep, StructureAndResourceChecksCountWhatTheyAccept) {
  const fs::path dir = forge(kIdA, test::ended_process());
  fs::create_directory(dir / "orch-12345678");
  test::write_fixture_file(dir / "orch-12345678" / "endpoint.json", "{}");
  EXPECT_EQ(structure(dir), 3u);
  EXPECT_EQ(resource_dir_ok(dir / "orch-12345678", ResourceKind::Orch), 1u);
  EXPECT_EQ(resource_dir_ok(dir / "orch-12345678", ResourceKind::Env),
            fail(CoreError::Other{"a env directory contains an entry vemi does not make"}));

  fs::create_directory(dir / "ORCH-12345678");
  EXPECT_EQ(structure(dir), fail(CoreError::Other{"it contains an entry vemi does not make"}));
}

TEST_F(Sweep, ProbeTellsListeningFromRefused) {
  const fs::path listening = temp_.path() / "a.sock";
  const fs::path refused = temp_.path() / "b.sock";
  const int fd = test::make_socket(listening, true);
  test::make_socket(refused, false);
  EXPECT_EQ(probe(listening).state, ProbeState::Listening);
  EXPECT_EQ(probe(refused).state, ProbeState::Nobody);
  const Probe missing = probe(temp_.path() / "c.sock");
  EXPECT_EQ(missing.state, ProbeState::Failed);
  EXPECT_EQ(missing.error, "No such file or directory (os error 2)");
  EXPECT_EQ(probe(fs::path("/") / std::string(200, 'a')).state, ProbeState::Failed);
  ::close(fd);
}

class LegacySweep : public Sweep {
 protected:
  Report sweep_legacy(Removal removal = {}) const { return run(location_, Options{}, removal); }
};

TEST_F(LegacySweep, OnlyNamesOfOlderReleasesAreCandidates) {
  for (const char* name :
       {"vemi-123-ABCDEF12", "vemi-123-abcdef1", "vemi-123-abcdef123", "vemi-12345678901-abcdef12",
        "vemi-x-abcdef12", "vemi--abcdef12", "other-123-abcdef12", "vemi-test-folder"}) {
    fs::create_directory(temp_.path() / name);
  }
  EXPECT_TRUE(sweep_legacy().findings.empty());
}

TEST_F(LegacySweep, FoldersOfEndedProcessesAreJudgedByTheirSockets) {
  const ProcessIdentity ended = test::ended_process();
  const auto folder = [&](const std::string& prefix, const char* tail) {
    const fs::path dir = temp_.path() / fmt::format("{}{}-{}", prefix, ended.pid, tail);
    fs::create_directory(dir);
    ::chmod(dir.c_str(), 0700);
    return dir;
  };
  const fs::path listening = folder("vemi-", "0000000a");
  const int fd = test::make_socket(listening / "hooks.sock", true);
  const fs::path refused = folder("vem-ide-mcp-", "0000000b");
  test::make_socket(refused / "mcp.sock", false);
  test::write_fixture_file(refused / "session-12.json", "{}");
  const fs::path env = folder("vemi-env-", "0000000c");
  test::write_fixture_file(env / "dev.sh", "");
  const fs::path stranger = folder("vemi-mcp-", "0000000d");
  test::write_fixture_file(stranger / "notes.txt", "");

  const Answer namespaces = vemi_in_other_pid_namespace();
  const std::string pid = std::to_string(ended.pid);
  Report report = sweep_legacy(Removal{true, std::nullopt});
  ::close(fd);
  ASSERT_EQ(report.findings.size(), 4u);
  std::map<fs::path, Finding> by_path;
  for (const Finding& f : report.findings)
    by_path[f.path] = f;

  EXPECT_EQ(by_path[listening].kind, FindingKind::LegacyHooks);
  EXPECT_EQ(by_path[listening].state, FindingState::Active);
  EXPECT_EQ(by_path[listening].reason, "a process listens on its socket");
  EXPECT_EQ(by_path[listening].owner, "pid " + pid + " (from the name; no marker)");
  EXPECT_TRUE(fs::exists(listening));

  EXPECT_EQ(by_path[refused].kind, FindingKind::LegacyMcp);
  EXPECT_EQ(by_path[refused].state, FindingState::Stale);
  EXPECT_EQ(by_path[refused].reason,
            "process " + pid + " is not running and nobody listens on its socket");
  EXPECT_EQ(by_path[refused].entries, 2u);
  EXPECT_EQ(by_path[refused].outcome, "removed");
  EXPECT_FALSE(fs::exists(refused));

  EXPECT_EQ(by_path[env].kind, FindingKind::LegacyEnv);
  if (namespaces == Answer::No) {
    EXPECT_EQ(by_path[env].state, FindingState::Stale);
    EXPECT_EQ(by_path[env].reason, "process " + pid +
                                       " is not running, and no vemi of this user runs in "
                                       "another PID namespace");
    EXPECT_FALSE(fs::exists(env));
  } else {
    EXPECT_EQ(by_path[env].state, FindingState::Ambiguous);
    EXPECT_EQ(by_path[env].reason, "process " + pid +
                                       " is not running here, but an vemi may run in another "
                                       "PID namespace");
    EXPECT_TRUE(fs::exists(env));
  }

  EXPECT_EQ(by_path[stranger].state, FindingState::Ambiguous);
  EXPECT_EQ(by_path[stranger].reason, "it contains an entry vemi does not make");
  EXPECT_TRUE(fs::exists(stranger / "notes.txt"));
}

TEST_F(LegacySweep, ARunningProcessOfAnotherProgramIsNotEnoughToRemove) {
  const std::string pid = std::to_string(::getpid());
  const fs::path quiet = temp_.path() / ("vemi-" + pid + "-00000001");
  const fs::path refused = temp_.path() / ("vemi-" + pid + "-00000002");
  for (const fs::path& dir : {quiet, refused}) {
    fs::create_directory(dir);
    ::chmod(dir.c_str(), 0700);
  }
  test::make_socket(refused / "hooks.sock", false);
  const Report report = sweep_legacy();
  ASSERT_EQ(report.findings.size(), 2u);
  EXPECT_EQ(report.findings[0].state, FindingState::Ambiguous);
  EXPECT_EQ(report.findings[0].reason,
            "pid " + pid + " runs vem_core_tests; ownership cannot be verified");
  EXPECT_EQ(report.findings[1].state, FindingState::Stale);
  EXPECT_EQ(report.findings[1].reason,
            "pid " + pid + " now runs vem_core_tests, and nobody listens on its socket");
}

TEST_F(LegacySweep, RootAndLegacyEntriesAreSortedTogether) {
  const ProcessIdentity ended = test::ended_process();
  forge(kIdA, ended);
  const fs::path legacy = temp_.path() / fmt::format("vemi-env-{}-00000000", ended.pid);
  fs::create_directory(legacy);
  ::chmod(legacy.c_str(), 0700);
  const Report report = sweep_legacy();
  ASSERT_EQ(report.findings.size(), 2u);
  EXPECT_EQ(report.findings[0].path, root() / kIdA.substr(0, 16));
  EXPECT_EQ(report.findings[1].path, legacy);
}

TEST_F(Sweep, RecoveryRemovesStaleInstancesOnly) {
  const ProcessIdentity ended = test::ended_process();
  const fs::path stale = forge(kIdA, ended);
  const fs::path own = forge(kIdB, ended);
  const fs::path legacy = temp_.path() / fmt::format("vemi-env-{}-00000000", ended.pid);
  fs::create_directory(legacy);
  ::chmod(legacy.c_str(), 0700);
  const Report report = recover(location_, kIdB.substr(0, 16));
  ASSERT_EQ(report.findings.size(), 2u);
  EXPECT_EQ(report.findings[0].outcome, "removed");
  EXPECT_EQ(report.findings[1].state, FindingState::Own);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(own));
  EXPECT_TRUE(fs::exists(legacy));
}

TEST(SweepReport, TextFormHasOneBlockPerFinding) {
  Report report;
  report.location = Location::at("/run/user/1000", BaseSource::XdgRuntimeDir);
  report.elapsed_ms = 3;
  report.truncated = true;
  report.root_problem = "it is a symbolic link";
  Finding stale;
  stale.path = "/run/user/1000/vemi/aaaaaaaaaaaaaaaa";
  stale.kind = FindingKind::Instance;
  stale.owner = "vemi 0.1.0 instance aaaaaaaa\u2026, pid 7";
  stale.created = 1700000000;
  stale.state = FindingState::Stale;
  stale.action = FindingAction::Remove;
  stale.reason = "its lock is free and process 7 is not running";
  stale.outcome = "removed";
  Finding odd;
  odd.path = "/run/user/1000/vemi/x\xff";
  odd.reason = "not an vemi instance directory";
  report.findings = {stale, odd};
  EXPECT_EQ(report.removed(), 1u);
  EXPECT_EQ(report.to_text("Title"),
            "Title\n"
            "base: /run/user/1000 (XdgRuntimeDir); root: /run/user/1000/vemi\n"
            "root not scanned: it is a symbolic link\n"
            "2 candidates: 1 stale, 0 active, 0 own, 1 ambiguous, 0 foreign; 1 removed (scan cut "
            "short); 3 ms\n"
            "\n"
            "/run/user/1000/vemi/aaaaaaaaaaaaaaaa\n"
            "  type: instance directory\n"
            "  owner: vemi 0.1.0 instance aaaaaaaa\u2026, pid 7\n"
            "  created: 1700000000 (Unix time)\n"
            "  state: stale\n"
            "  action: remove (removed)\n"
            "  reason: its lock is free and process 7 is not running\n"
            "\n"
            "/run/user/1000/vemi/x\uFFFD (not valid UTF-8; shown with replacements)\n"
            "  type: unknown entry\n"
            "  owner: unknown\n"
            "  created: unknown\n"
            "  state: ambiguous\n"
            "  action: keep\n"
            "  reason: not an vemi instance directory\n");
}

}  // namespace
}  // namespace vem::core::runtime::sweep
