#pragma once

// What the window's Runtime Resources commands show, as plain values: the
// rows of the "Runtime Resources" picker, the cleanup question, and the
// notifications after a scan or a cleanup. The workbench runs the sweeps on
// threads of their own and turns these values into its picker, dialog and
// notifications; nothing here touches the file system.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/runtime/instance.h"
#include "core/runtime/sweep.h"

namespace vem::core::runtime {

// One of the four window commands; the listing ones scan, the cleanup ones
// scan and then ask before anything is removed.
struct RuntimeCommand {
  std::string_view id;
  std::string_view title;
  std::string_view description;
  std::span<const std::string_view> search_words;
  bool cleanup = false;
};
std::span<const RuntimeCommand> runtime_commands();

inline constexpr std::string_view kResourcesTitle = "Runtime Resources";
// The hint of every row: choosing a row changes nothing.
inline constexpr std::string_view kRowHint = "status only";
inline constexpr std::size_t kMaxFindingRows = 300;

struct ResourceRow {
  std::string label;
  std::string detail;
};

// A live terminal tab of the window.
struct TerminalSummary {
  std::string title;
  std::optional<std::uint32_t> pid;
  // The agent's id for an agent session; none for a shell.
  std::optional<std::string> agent_id;
};

// What the window runs, as the window knows it.
struct WindowSummary {
  std::uint64_t window = 0;
  std::vector<TerminalSummary> live_terminals;  // tabs whose session has not exited, in tab order
  std::size_t claude_sessions = 0;              // live tabs with a Claude Code session
  enum class Mcp : std::uint8_t { NotStarted, Running, Unavailable } mcp = Mcp::NotStarted;
  std::size_t mcp_grants = 0;  // tabs holding an editor MCP grant, while it runs
  std::string mcp_error;       // when Unavailable
  enum class Hooks : std::uint8_t { NotStarted, Unavailable, Listening } hooks = Hooks::NotStarted;
  std::size_t runs_active = 0;
  std::size_t language_servers_running = 0;
};

// The rows of the listing: this process's instance, its folders and cleanup
// failures, the window and its terminals, then the runtime directory and at
// most 300 of its entries that are not this process's own. `instance` is
// null when this process has made no instance.
std::vector<ResourceRow> resource_rows(const Instance* instance, const WindowSummary& window,
                                       const sweep::Report& report);

// A notification: level 0 for 6 seconds, level 1 for 9 seconds.
struct Notice {
  int level = 0;
  int seconds = 6;
  std::string text;
};

// The question of the cleanup commands, with the paths to remove on "Remove"
// (answer 2, drawn like the "Delete" answers) or to drop on "Cancel".
struct CleanupQuestion {
  std::string title;  // "Clean Verified Stale Resources"
  std::string text;
  std::vector<std::filesystem::path> candidates;  // report order
};

// After a scan for cleanup: a notice when nothing is verified stale, else the
// question.
std::variant<Notice, CleanupQuestion> cleanup_prompt(const sweep::Report& report);

// After the removing sweep: the counts for the log and the notice.
struct CleanupResult {
  std::size_t removed = 0;
  std::size_t failed = 0;
  Notice notice;
};
CleanupResult cleanup_result(const sweep::Report& report);

}  // namespace vem::core::runtime
