#include "core/run/runs.h"

#include <csignal>
#include <map>

#include <gtest/gtest.h>

#include "core/support/log_capture.h"

namespace vem::core::run {
namespace {

using namespace std::chrono_literals;
using Kind = RunState::Kind;

const Clock::time_point kNow = Clock::now();

ExecutionId add(Runs& runs, const std::string& config, Role role = Role::main()) {
  return runs.add(config, "name of " + config, role, kNow, WallClock::now());
}

void set_state(Runs& runs, ExecutionId id, RunState state) {
  runs.find(id)->state = std::move(state);
}

TEST(RunState, OfExit) {
  using exec::ExitInfo;
  struct Case {
    ExitInfo exit;
    bool stop_requested;
    bool killed;
    RunState expected;
  };
  const std::vector<Case> cases = {
      {{0, std::nullopt, false, false}, false, false, Kind::Succeeded},
      {{0, std::nullopt, true, false}, false, false, Kind::Succeeded},  // exits 0 on SIGTERM
      {{0, std::nullopt, false, false}, true, false, Kind::Succeeded},
      {{1, std::nullopt, false, false}, false, false, RunState::failed("exit code 1")},
      {{1, std::nullopt, false, false}, true, false, Kind::Cancelled},
      {{143, std::nullopt, true, false}, false, false, Kind::Cancelled},
      {{std::nullopt, 15, false, false}, false, false, RunState::failed("ended by signal 15")},
      {{std::nullopt, 15, true, false}, false, false, Kind::Cancelled},
      {{std::nullopt, 9, true, true}, false, false, Kind::Terminated},
      {{0, std::nullopt, false, false}, false, true, Kind::Terminated},
      {{std::nullopt, std::nullopt, false, false},
       false,
       false,
       RunState::failed("ended without an exit code")},
      {{std::nullopt, std::nullopt, false, false}, true, false, Kind::Cancelled},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunState::of_exit(c.exit, c.stop_requested, c.killed), c.expected)
        << c.expected.label() << " " << c.expected.reason();
  }
}

TEST(RunState, LabelsAndOutcomes) {
  const std::vector<std::tuple<RunState, std::string, std::string, bool>> cases = {
      {Kind::Preparing, "Preparing", "running", true},
      {Kind::Starting, "Starting", "running", true},
      {Kind::Running, "Running", "running", true},
      {Kind::Stopping, "Stopping", "running", true},
      {Kind::Succeeded, "Succeeded", "succeeded", false},
      {RunState::failed("x"), "Failed", "failed", false},
      {Kind::Cancelled, "Cancelled", "cancelled", false},
      {Kind::Terminated, "Terminated", "terminated", false},
  };
  for (const auto& [state, label, outcome, live] : cases) {
    EXPECT_EQ(state.label(), label);
    EXPECT_EQ(state.outcome(), outcome);
    EXPECT_EQ(state.live(), live);
  }
  EXPECT_EQ(Role::main().debug_text(), "Main");
  EXPECT_EQ(Role::before_launch(3).debug_text(), "BeforeLaunch { of: 3 }");
  EXPECT_EQ(Role::member(12).debug_text(), "Member { of: 12 }");
}

TEST(Runs, RunNumbersCountLiveRunsOfTheSameRole) {
  Runs runs;
  const auto first = add(runs, "a");
  const auto second = add(runs, "a");
  EXPECT_EQ(runs.find(first)->run_number, 1u);
  EXPECT_EQ(runs.find(second)->run_number, 2u);
  EXPECT_EQ(runs.find(second)->title(), "name of a (2)");
  // Another role does not count.
  const auto member = add(runs, "a", Role::member(99));
  EXPECT_EQ(runs.find(member)->run_number, 1u);
  set_state(runs, first, Kind::Succeeded);
  set_state(runs, second, Kind::Cancelled);
  const auto third = add(runs, "a");
  EXPECT_EQ(runs.find(third)->run_number, 1u);
  EXPECT_EQ(runs.find(third)->title(), "name of a");
  const auto step = add(runs, "b", Role::before_launch(third));
  EXPECT_EQ(runs.find(step)->title(), "Before launch: name of b");
  EXPECT_GT(third, second);  // ids are never reused
}

TEST(Runs, ActiveOfListsLiveMainRunsNewestFirst) {
  Runs runs;
  const auto a1 = add(runs, "a");
  const auto a2 = add(runs, "a");
  add(runs, "a", Role::member(a1));
  const auto a3 = add(runs, "a");
  set_state(runs, a3, Kind::Failed);
  add(runs, "b");
  EXPECT_EQ(runs.active_of("a"), (std::vector<ExecutionId>{a2, a1}));
  EXPECT_TRUE(runs.any_main_live());
}

TEST(Runs, NestingProblems) {
  auto chain = [](std::size_t ancestors, bool repeat_own) {
    Runs runs;
    ExecutionId parent = add(runs, repeat_own ? "self" : "c0");
    for (std::size_t i = 1; i < ancestors; ++i) {
      parent = add(runs, "c" + std::to_string(i), Role::before_launch(parent));
    }
    const auto last = add(runs, "self", Role::member(parent));
    return std::pair{runs.nesting_problem(last), runs.root_of(last).has_value()};
  };
  EXPECT_EQ(chain(200, false), (std::pair{std::optional<std::string>{}, true}));
  EXPECT_EQ(chain(201, false),
            (std::pair{std::optional<std::string>{"it is nested too deeply"}, false}));
  EXPECT_EQ(chain(5, true),
            (std::pair{std::optional<std::string>{"it starts itself (a cycle)"}, true}));

  Runs orphan;
  const auto child = add(orphan, "x", Role::member(77));
  EXPECT_EQ(orphan.nesting_problem(child), std::nullopt);
  EXPECT_EQ(orphan.root_of(child), std::nullopt);
}

TEST(Runs, AdmittedAsIsLooksAtTheRoot) {
  Runs runs;
  const auto root = add(runs, "compound");
  runs.find(root)->admitted = {{"compound", "d0"}, {"member", "d1"}};
  const auto member = add(runs, "member", Role::member(root));
  EXPECT_TRUE(runs.admitted_as_is(member, "member", "d1"));
  EXPECT_FALSE(runs.admitted_as_is(member, "member", "changed"));
  EXPECT_FALSE(runs.admitted_as_is(member, "other", "d1"));
  runs.remove(root);
  EXPECT_FALSE(runs.admitted_as_is(member, "member", "d1"));
}

TEST(Runs, GroupOutcome) {
  struct Case {
    std::vector<RunState> members;
    std::size_t problems;
    bool queued;
    bool stop_requested;
    std::optional<RunState> expected;
  };
  const std::vector<Case> cases = {
      {{Kind::Succeeded, Kind::Succeeded}, 0, false, false, Kind::Succeeded},
      {{Kind::Succeeded, RunState::failed("x")},
       0,
       false,
       false,
       RunState::failed("1 of 2 member(s) failed")},
      {{Kind::Succeeded}, 1, false, false, RunState::failed("1 of 2 member(s) failed")},
      {{Kind::Succeeded, Kind::Running}, 0, false, false, std::nullopt},
      {{Kind::Succeeded}, 0, true, false, std::nullopt},
      {{Kind::Succeeded, Kind::Cancelled}, 0, false, false, Kind::Cancelled},
      {{Kind::Succeeded, Kind::Terminated}, 0, false, false, Kind::Cancelled},
      {{RunState::failed("x")}, 0, false, true, Kind::Cancelled},
      {{}, 0, false, false, Kind::Cancelled},
  };
  for (const Case& c : cases) {
    Runs runs;
    const auto group = add(runs, "group");
    set_state(runs, group, Kind::Running);
    for (const RunState& state : c.members) {
      const auto member = add(runs, "m", Role::member(group));
      set_state(runs, member, state);
      runs.find(group)->members.push_back(member);
    }
    for (std::size_t i = 0; i < c.problems; ++i) {
      runs.find(group)->member_problems.push_back(member_deleted("gone"));
    }
    if (c.queued) runs.find(group)->member_queue.push_back("next");
    runs.find(group)->stop_requested = c.stop_requested;
    EXPECT_EQ(runs.group_outcome(group), c.expected);
  }
  // A member whose execution was removed leaves the group Cancelled.
  Runs runs;
  const auto group = add(runs, "group");
  const auto member = add(runs, "m", Role::member(group));
  set_state(runs, member, Kind::Succeeded);
  runs.find(group)->members.push_back(member);
  runs.remove(member);
  EXPECT_EQ(runs.group_outcome(group), RunState(Kind::Cancelled));
  set_state(runs, group, Kind::Failed);
  EXPECT_EQ(runs.group_outcome(group), std::nullopt);
}

TEST(Runs, SettleWritesTheClosingLineOnce) {
  test::LogCapture capture;
  Runs runs;
  const auto id = add(runs, "a");
  auto output = std::make_shared<RunOutput>();
  runs.find(id)->target = CapturedTarget{output};
  runs.find(id)->rerun = true;
  runs.find(id)->kill_deadline = kNow;
  const auto settled = runs.settle(id, Kind::Cancelled, kNow + 1250ms);
  ASSERT_TRUE(settled.has_value());
  EXPECT_TRUE(settled->rerun);
  const Execution& e = *runs.find(id);
  EXPECT_EQ(e.state, RunState(Kind::Cancelled));
  EXPECT_FALSE(e.rerun);
  EXPECT_FALSE(e.kill_deadline.has_value());
  EXPECT_EQ(output->buffer.text(), "Stopped. (1.2 s)\n");
  EXPECT_TRUE(capture.contains({"run ended", "run=" + std::to_string(id), "state=Cancelled"}));
  // A final execution stays as it is.
  EXPECT_FALSE(runs.settle(id, Kind::Succeeded, kNow).has_value());
  EXPECT_FALSE(runs.settle(12345, Kind::Succeeded, kNow).has_value());
  EXPECT_FALSE(runs.settle(add(runs, "b"), Kind::Running, kNow).has_value());
}

TEST(Runs, RecordingExits) {
  Runs runs;
  const auto captured = add(runs, "a");
  runs.find(captured)->stop_requested = true;
  EXPECT_EQ(runs.record_exit(captured, exec::ExitInfo{1, std::nullopt, false, false}),
            RunState(Kind::Cancelled));
  EXPECT_EQ(runs.find(captured)->exit->code, 1);
  EXPECT_EQ(runs.record_exit(999, exec::ExitInfo{}), std::nullopt);

  const auto ended = add(runs, "t");
  runs.find(ended)->target = TerminalTarget{4};
  set_state(runs, ended, Kind::Succeeded);
  const auto killed = add(runs, "t");
  runs.find(killed)->target = TerminalTarget{4};
  runs.find(killed)->killed = true;
  runs.find(killed)->kill_deadline = kNow;
  const auto plain = add(runs, "u");
  runs.find(plain)->target = TerminalTarget{5};
  // The first live execution in the tab.
  EXPECT_EQ(runs.record_terminal_exit(4, 0), (std::pair{killed, RunState(Kind::Terminated)}));
  EXPECT_FALSE(runs.find(killed)->kill_deadline.has_value());
  EXPECT_EQ(runs.record_terminal_exit(5, std::nullopt),
            (std::pair{plain, RunState::failed("ended without an exit code")}));
  EXPECT_EQ(runs.record_terminal_exit(6, 0), std::nullopt);
}

TEST(Runs, ClosingLines) {
  EXPECT_EQ(closing_line(Kind::Succeeded, 3s), "Process finished with exit code 0 (3.0 s)");
  EXPECT_EQ(closing_line(RunState::failed("exit code 2"), 40ms), "Failed: exit code 2. (0.0 s)");
  EXPECT_EQ(closing_line(Kind::Cancelled, -5s), "Stopped. (0.0 s)");
  EXPECT_EQ(closing_line(Kind::Terminated, 5160ms),
            "Killed: it did not stop within its grace period. (5.2 s)");
}

TEST(Runs, HistoryEntry) {
  Runs runs;
  const auto id = runs.add("cfg", "Build", Role::main(), kNow,
                           WallClock::time_point(std::chrono::milliseconds(1700000000123)));
  Execution& e = *runs.find(id);
  EXPECT_EQ(e.history_entry(),
            (store::HistoryEntry{"cfg", "Build", 1700000000123, 0, "running", {}}));
  e.state = RunState::failed("exit code 3");
  e.ended = kNow + 2500ms;
  e.exit = exec::ExitInfo{3, std::nullopt, false, false};
  EXPECT_EQ(e.history_entry(),
            (store::HistoryEntry{"cfg", "Build", 1700000000123, 2500, "failed", 3}));
  e.started_wall = WallClock::time_point(-std::chrono::seconds(5));
  e.ended = kNow - 1s;
  EXPECT_EQ(e.history_entry().started_ms, 0u);
  EXPECT_EQ(e.history_entry().duration_ms, 0u);
}

TEST(Runs, PruneKeepsThirtyFinishedAndTheProtectedOnes) {
  Runs runs;
  const auto live = add(runs, "live");
  set_state(runs, live, Kind::Running);
  std::vector<ExecutionId> finished;
  for (int i = 0; i < 34; ++i) {
    finished.push_back(add(runs, "f" + std::to_string(i)));
    set_state(runs, finished.back(), Kind::Succeeded);
  }
  runs.selected = finished[0];
  runs.find(live)->members = {finished[1]};
  runs.find(live)->waiting_on = finished[2];
  runs.prune();
  // 31 unprotected finished runs: the oldest of them (f3) goes.
  EXPECT_EQ(runs.executions().size(), 35u - 1u);
  EXPECT_EQ(runs.find(finished[3]), nullptr);
  for (int i : {0, 1, 2, 4})
    EXPECT_NE(runs.find(finished[i]), nullptr) << i;
  EXPECT_NE(runs.find(live), nullptr);
}

TEST(Runs, KillDeadlinesOfTerminalRuns) {
  test::LogCapture capture;
  Runs runs;
  const auto due = add(runs, "a");
  const auto later = add(runs, "b");
  const auto captured = add(runs, "c");
  runs.find(due)->target = TerminalTarget{7};
  runs.find(due)->kill_deadline = kNow + 1s;
  runs.find(later)->target = TerminalTarget{8};
  runs.find(later)->kill_deadline = kNow + 9s;
  runs.find(captured)->kill_deadline = kNow;  // only terminal runs have deadlines that count
  EXPECT_EQ(runs.next_kill_deadline(), kNow + 1s);
  EXPECT_EQ(runs.take_due_kill_deadlines(kNow + 5s), std::vector<ExecutionId>{due});
  EXPECT_TRUE(runs.find(due)->killed);
  EXPECT_FALSE(runs.find(due)->kill_deadline.has_value());
  EXPECT_EQ(runs.next_kill_deadline(), kNow + 9s);
  EXPECT_TRUE(capture.contains(
      {"terminal run did not stop in time; killing it", "run=" + std::to_string(due)}));
}

TEST(Runs, ProjectExecutions) {
  Runs runs;
  const auto mine = add(runs, "a");
  runs.find(mine)->workspace_id = "w1";
  const auto other = add(runs, "b");
  runs.find(other)->workspace_id = "w2";
  const auto none = add(runs, "c");
  const auto step = add(runs, "d", Role::before_launch(mine));
  runs.find(step)->workspace_id = "w1";
  EXPECT_EQ(runs.project_executions("w1"), (std::vector<ExecutionId>{mine, step}));
  EXPECT_EQ(runs.project_executions(std::nullopt), std::vector<ExecutionId>{none});
  EXPECT_EQ(runs.project_runs_active("w1"), 1u);
  set_state(runs, mine, Kind::Succeeded);
  EXPECT_EQ(runs.project_runs_active("w1"), 0u);
}

TEST(Runs, StepConfigurationIds) {
  EXPECT_EQ(step_config_id("build"), "build-step");
  const std::string fifty(50, 'x');
  EXPECT_EQ(step_config_id(fifty + "tail"), fifty + "-step");
  // The 50th byte is the first of a two-byte character: cut before it.
  const std::string cut = std::string(49, 'x') + "\xC3\xA9" + "z";
  EXPECT_EQ(step_config_id(cut), std::string(49, 'x') + "-step");
  const std::string fits = std::string(48, 'x') + "\xC3\xA9" + "z";
  EXPECT_EQ(step_config_id(fits), std::string(48, 'x') + "\xC3\xA9" + "-step");
}

TEST(Runs, LaunchSet) {
  std::map<std::string, std::vector<std::string>> configs = {
      {"main", {"step", "compound"}},
      {"step", {}},
      {"compound", {"m1", "m2", "m1", "gone", "main"}},
      {"m1", {"step"}},
      {"m2", {}},
  };
  auto lookup = [&](const std::string& id) -> std::optional<std::vector<std::string>> {
    const auto it = configs.find(id);
    if (it == configs.end()) return std::nullopt;
    return it->second;
  };
  EXPECT_EQ(launch_set("main", lookup),
            (std::vector<std::string>{"main", "step", "compound", "m1", "m2"}));

  std::map<std::string, std::vector<std::string>> wide = {{"root", {}}};
  for (int i = 1; i < 200; ++i) {
    wide["root"].push_back("c" + std::to_string(i));
    wide["c" + std::to_string(i)] = {};
  }
  auto wide_lookup = [&](const std::string& id) -> std::optional<std::vector<std::string>> {
    const auto it = wide.find(id);
    if (it == wide.end()) return std::nullopt;
    return it->second;
  };
  EXPECT_EQ(launch_set("root", wide_lookup)->size(), 200u);
  wide["root"].push_back("c200");
  wide["c200"] = {};
  EXPECT_EQ(launch_set("root", wide_lookup), std::nullopt);
}

}  // namespace
}  // namespace vem::core::run
