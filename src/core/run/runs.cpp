#include "core/run/runs.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "core/log/log.h"

namespace vem::core::run {
namespace {

constexpr std::string_view kTarget = "vem_core::run";
constexpr std::size_t kStepIdBytes = 50;

}  // namespace

ExecutionId Runs::add(std::string config_id, std::string config_name, Role role,
                      Clock::time_point now, WallClock::time_point wall_now) {
  const ExecutionId id = ++next_id_;
  const bool others = std::any_of(executions_.begin(), executions_.end(), [&](const Execution& e) {
    return e.config_id == config_id && e.state.live() && e.role == role;
  });
  std::uint32_t& last = run_numbers_[config_id];
  const std::uint32_t number = others ? last + 1 : 1;
  last = number;

  Execution execution;
  execution.id = id;
  execution.role = role;
  execution.config_id = std::move(config_id);
  execution.config_name = std::move(config_name);
  execution.run_number = number;
  execution.started = now;
  execution.started_wall = wall_now;
  executions_.push_back(std::move(execution));
  return id;
}

Execution* Runs::find(ExecutionId id) {
  for (Execution& e : executions_) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

const Execution* Runs::find(ExecutionId id) const {
  for (const Execution& e : executions_) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

bool Runs::remove(ExecutionId id) {
  const auto removed = std::erase_if(executions_, [&](const Execution& e) { return e.id == id; });
  return removed > 0;
}

std::vector<ExecutionId> Runs::active_of(std::string_view config_id) const {
  std::vector<ExecutionId> ids;
  for (const Execution& e : executions_) {
    if (e.config_id == config_id && e.role.kind == Role::Kind::Main && e.state.live()) {
      ids.push_back(e.id);
    }
  }
  std::sort(ids.begin(), ids.end(), std::greater<>());
  return ids;
}

bool Runs::any_main_live() const {
  return std::any_of(executions_.begin(), executions_.end(), [](const Execution& e) {
    return e.role.kind == Role::Kind::Main && e.state.live();
  });
}

std::optional<std::string> Runs::nesting_problem(ExecutionId id) const {
  const Execution* execution = find(id);
  if (execution == nullptr) return std::nullopt;
  const Execution* current = execution;
  std::size_t passed = 0;
  while (const auto parent_id = current->role.parent()) {
    const Execution* parent = find(*parent_id);
    if (parent == nullptr) return std::nullopt;
    ++passed;
    if (parent->config_id == execution->config_id) return "it starts itself (a cycle)";
    if (passed > kMaxNesting) return "it is nested too deeply";
    current = parent;
  }
  return std::nullopt;
}

std::optional<ExecutionId> Runs::root_of(ExecutionId id) const {
  const Execution* current = find(id);
  for (std::size_t steps = 0; current != nullptr; ++steps) {
    const auto parent_id = current->role.parent();
    if (!parent_id) return current->id;
    if (steps == kMaxNesting) return std::nullopt;
    current = find(*parent_id);
  }
  return std::nullopt;
}

bool Runs::admitted_as_is(ExecutionId id, std::string_view config_id,
                          std::string_view digest) const {
  const auto root_id = root_of(id);
  if (!root_id) return false;
  const Execution* root = find(*root_id);
  return std::any_of(root->admitted.begin(), root->admitted.end(), [&](const Admitted& a) {
    return a.config_id == config_id && a.digest == digest;
  });
}

std::optional<RunState> Runs::group_outcome(ExecutionId group_id) const {
  const Execution* group = find(group_id);
  if (group == nullptr || !group->state.live() || !group->member_queue.empty()) return std::nullopt;
  std::size_t failed = group->member_problems.size();
  bool all_present_and_succeeded = !group->members.empty();
  for (const ExecutionId member_id : group->members) {
    const Execution* member = find(member_id);
    if (member == nullptr) {
      all_present_and_succeeded = false;
      continue;
    }
    if (member->state.live()) return std::nullopt;
    if (member->state.kind() == RunState::Kind::Failed) ++failed;
    if (member->state.kind() != RunState::Kind::Succeeded) all_present_and_succeeded = false;
  }
  if (group->stop_requested) return RunState::Kind::Cancelled;
  if (failed > 0) {
    return RunState::failed(
        members_failed(failed, group->members.size() + group->member_problems.size()));
  }
  if (all_present_and_succeeded) return RunState::Kind::Succeeded;
  return RunState::Kind::Cancelled;
}

std::optional<RunState> Runs::record_exit(ExecutionId id, const exec::ExitInfo& exit) {
  Execution* execution = find(id);
  if (execution == nullptr) return std::nullopt;
  execution->exit = exit;
  execution->process.reset();
  return RunState::of_exit(exit, execution->stop_requested, execution->killed);
}

std::optional<std::pair<ExecutionId, RunState>> Runs::record_terminal_exit(
    TerminalTabId tab, std::optional<std::int32_t> code) {
  for (Execution& e : executions_) {
    const auto* terminal = std::get_if<TerminalTarget>(&e.target);
    if (terminal == nullptr || terminal->tab != tab || !e.state.live()) continue;
    e.exit = exec::ExitInfo{code, std::nullopt, false, false};
    e.kill_deadline.reset();
    return std::pair{e.id, RunState::of_exit(*e.exit, e.stop_requested, e.killed)};
  }
  return std::nullopt;
}

std::optional<Settled> Runs::settle(ExecutionId id, RunState state, Clock::time_point now) {
  Execution* execution = find(id);
  if (execution == nullptr || !execution->state.live() || state.live()) return std::nullopt;
  execution->state = std::move(state);
  execution->ended = now;
  execution->kill_deadline.reset();
  Settled settled;
  settled.rerun = std::exchange(execution->rerun, false);
  if (const auto output = execution->captured_output()) {
    std::lock_guard lock(output->mutex);
    output->buffer.push_system(closing_line(execution->state, now - execution->started));
  }
  log::info(kTarget, "run ended",
            {log::field("run", id), log::field("state", execution->state.label())});
  return settled;
}

void Runs::prune() {
  std::set<ExecutionId> protected_ids;
  if (selected) protected_ids.insert(*selected);
  for (const Execution& e : executions_) {
    if (!e.state.live()) continue;
    if (e.waiting_on) protected_ids.insert(*e.waiting_on);
    protected_ids.insert(e.members.begin(), e.members.end());
  }
  std::vector<ExecutionId> finished;
  for (const Execution& e : executions_) {
    if (!e.state.live() && !protected_ids.contains(e.id)) finished.push_back(e.id);
  }
  if (finished.size() <= kKeptFinished) return;
  finished.resize(finished.size() - kKeptFinished);
  for (const ExecutionId id : finished)
    remove(id);
}

std::vector<ExecutionId> Runs::take_due_kill_deadlines(Clock::time_point now) {
  std::vector<ExecutionId> due;
  for (Execution& e : executions_) {
    if (!std::holds_alternative<TerminalTarget>(e.target) || !e.kill_deadline ||
        *e.kill_deadline > now) {
      continue;
    }
    e.kill_deadline.reset();
    e.killed = true;
    log::info(kTarget, "terminal run did not stop in time; killing it", {log::field("run", e.id)});
    due.push_back(e.id);
  }
  return due;
}

std::optional<Clock::time_point> Runs::next_kill_deadline() const {
  std::optional<Clock::time_point> next;
  for (const Execution& e : executions_) {
    if (!std::holds_alternative<TerminalTarget>(e.target) || !e.kill_deadline) continue;
    if (!next || *e.kill_deadline < *next) next = e.kill_deadline;
  }
  return next;
}

std::vector<ExecutionId> Runs::project_executions(
    const std::optional<std::string>& workspace_id) const {
  std::vector<ExecutionId> ids;
  for (const Execution& e : executions_) {
    if (e.workspace_id == workspace_id) ids.push_back(e.id);
  }
  return ids;
}

std::size_t Runs::project_runs_active(const std::optional<std::string>& workspace_id) const {
  return static_cast<std::size_t>(
      std::count_if(executions_.begin(), executions_.end(), [&](const Execution& e) {
        return e.state.live() && e.role.kind == Role::Kind::Main && e.workspace_id == workspace_id;
      }));
}

std::string step_config_id(std::string_view config_id) {
  std::size_t cut = std::min(config_id.size(), kStepIdBytes);
  // Back off to the start of a character that the cut would split.
  while (cut > 0 && cut < config_id.size() &&
         (static_cast<unsigned char>(config_id[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  return std::string(config_id.substr(0, cut)) + "-step";
}

std::string members_failed(std::size_t failed, std::size_t total) {
  return fmt::format("{} of {} member(s) failed", failed, total);
}

std::string member_deleted(std::string_view config_id) {
  return fmt::format("a member ({}) was deleted", config_id);
}

}  // namespace vem::core::run
