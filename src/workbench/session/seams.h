#pragma once

// The parts of a window that other subsystems own and that the session core
// calls into. Each is an interface with a quiet default here; its subsystem
// implements it when it lands:
// - Documents (open documents and editor groups): unsaved documents, dropping
//   them, and the tabs and editor layout of the saved view state;
// - AgentSessions (agent and Claude views): whether Claude Code sessions or
//   runs of the project still run;
// - Languages (language server client): stopping the servers at shutdown;
// - Terminals, explorer and bookmarks reach the snapshot through ViewParts.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/project/project_state.h"

namespace vem::workbench::session {

class Documents {
 public:
  virtual ~Documents() = default;
  virtual bool has_unsaved() const { return false; }
  // Drops every open document, unsaved ones too, and resets the editor groups.
  virtual void clear() {}
};

class AgentSessions {
 public:
  virtual ~AgentSessions() = default;
  // Claude Code sessions or runs of the project that still run.
  virtual bool running() const { return false; }
};

// A language server being shut down.
class StoppingServer {
 public:
  virtual ~StoppingServer() = default;
  virtual bool exited() const = 0;
  // Marks it killed and wakes what waits on it.
  virtual void mark_killed() = 0;
  virtual std::optional<std::int32_t> pid() const = 0;
  virtual std::optional<std::uint64_t> start_time() const = 0;
  // The server id its exit event carries.
  virtual std::uint64_t id() const = 0;
};

class Languages {
 public:
  virtual ~Languages() = default;
  // Asks every server to shut down and hands back those that are stopping.
  virtual std::vector<std::shared_ptr<StoppingServer>> stop_all() { return {}; }
};

// The saved view state parts that other subsystems fill in and restore.
class ViewParts {
 public:
  virtual ~ViewParts() = default;
  // Fills tabs, activeTab, editor, terminals, activeTerminal and explorer.
  virtual void snapshot(core::project::ProjectState& state) const { (void)state; }
  // Restores the same parts from a state read from disk.
  virtual void restore(const core::project::ProjectState& state) { (void)state; }
};

// The window's one open form, as far as the session core looks at it.
enum class FormKind : std::uint8_t { NewProject, Clone, Worktree, Commit, Other };

// The window's one open question. The dialog catalogue owns its texts and
// buttons; here it is the title, the message and the continuation.
struct Question {
  std::string title;
  std::string message;
};

}  // namespace vem::workbench::session
