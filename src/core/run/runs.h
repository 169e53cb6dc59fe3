#pragma once

// The executions of one window and the rules over them that need nothing of
// the window itself: run numbers, the live runs of a configuration, the
// parent chain (cycles, depth, the root's admissions), when a compound is
// over, settling a final state, pruning and the kill deadlines of terminal
// runs. Used on the window's UI thread only.
//
// Pointers from find() stay valid until the next add or remove.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/run/execution.h"

namespace vem::core::run {

// A run request starts at most this many configurations, and an execution
// has at most this many ancestors.
inline constexpr std::size_t kMaxNesting = 200;
// Finished executions kept beyond the protected ones.
inline constexpr std::size_t kKeptFinished = 30;

struct Settled {
  bool rerun = false;  // the execution was to be started again
};

class Runs {
 public:
  // A new execution in the state Preparing; its run number is 1 unless other
  // live executions of the same configuration and role exist.
  ExecutionId add(std::string config_id, std::string config_name, Role role, Clock::time_point now,
                  WallClock::time_point wall_now);

  Execution* find(ExecutionId id);
  const Execution* find(ExecutionId id) const;
  bool remove(ExecutionId id);
  const std::vector<Execution>& executions() const { return executions_; }

  // The live Main executions of a configuration, newest first.
  std::vector<ExecutionId> active_of(std::string_view config_id) const;
  bool any_main_live() const;

  // "it starts itself (a cycle)", "it is nested too deeply", or nothing.
  std::optional<std::string> nesting_problem(ExecutionId id) const;
  // The execution without parent at the top of the chain, at most 200 steps
  // up; nothing when a parent is missing or the chain is longer.
  std::optional<ExecutionId> root_of(ExecutionId id) const;
  // Whether the root's request admitted this configuration with exactly this
  // content digest.
  bool admitted_as_is(ExecutionId id, std::string_view config_id, std::string_view digest) const;
  // The final state of a compound whose members are all over and none is
  // queued; nothing while something of it is still to run, or when it has
  // ended already.
  std::optional<RunState> group_outcome(ExecutionId group) const;

  // A captured run's process ended: the exit is stored, the process handle
  // released, and the state it maps to returned (the caller finishes the run
  // with it, after a debug run's own checks). Nothing for an unknown id.
  std::optional<RunState> record_exit(ExecutionId id, const exec::ExitInfo& exit);
  // A terminal tab's session ended: the first live execution running in that
  // tab gets the exit (the code when there is one) and its kill deadline is
  // cleared; gives its id and the state to finish it with.
  std::optional<std::pair<ExecutionId, RunState>> record_terminal_exit(
      TerminalTabId tab, std::optional<std::int32_t> code);

  // The first steps of finishing: the final state, the end time, the closing
  // line of a captured output and the log record. Nothing when the execution
  // is unknown or already final, or the state given is not final.
  std::optional<Settled> settle(ExecutionId id, RunState state, Clock::time_point now);
  // Keeps at most 30 finished executions besides the selected one and the
  // steps and members of live executions; the oldest go first.
  void prune();

  // Terminal runs whose kill deadline has come: the deadline is cleared and
  // the run marked killed; the caller kills their sessions.
  std::vector<ExecutionId> take_due_kill_deadlines(Clock::time_point now);
  std::optional<Clock::time_point> next_kill_deadline() const;

  // The executions of a project (both workspace ids absent also match).
  std::vector<ExecutionId> project_executions(const std::optional<std::string>& workspace_id) const;
  std::size_t project_runs_active(const std::optional<std::string>& workspace_id) const;

  std::optional<ExecutionId> selected;

 private:
  std::vector<Execution> executions_;
  ExecutionId next_id_ = 0;
  std::map<std::string, std::uint32_t, std::less<>> run_numbers_;
};

// The id of the ad-hoc configuration of a before-launch step: the
// configuration's own id cut to at most 50 bytes, never inside a character,
// followed by "-step".
std::string step_config_id(std::string_view config_id);

// The configurations a request starts: the requested one, then breadth first
// every configuration it references that still exists, each once. lookup
// gives a configuration's references, or nothing when it does not exist.
// Nothing when the set would hold more than 200 configurations.
template <typename Lookup>
std::optional<std::vector<std::string>> launch_set(const std::string& requested, Lookup lookup);

// "{} of {} member(s) failed" and "a member ({}) was deleted".
std::string members_failed(std::size_t failed, std::size_t total);
std::string member_deleted(std::string_view config_id);

template <typename Lookup>
std::optional<std::vector<std::string>> launch_set(const std::string& requested, Lookup lookup) {
  std::vector<std::string> set{requested};
  for (std::size_t i = 0; i < set.size(); ++i) {
    const std::optional<std::vector<std::string>> references = lookup(set[i]);
    if (!references) continue;
    for (const std::string& reference : *references) {
      bool present = false;
      for (const std::string& id : set)
        present = present || id == reference;
      if (present || !lookup(reference)) continue;
      if (set.size() == kMaxNesting) return std::nullopt;
      set.push_back(reference);
    }
  }
  return set;
}

}  // namespace vem::core::run
