#include "core/runtime/resources_picker.h"

#include <array>
#include <map>

#include <fmt/format.h>

#include "core/unicode/debug_quoted.h"
#include "core/workspace/canonical_path.h"

namespace vem::core::runtime {
namespace {

using sweep::FindingState;

constexpr std::array<std::string_view, 6> kShowWords = {"diagnostics", "sockets", "processes",
                                                        "temporary",   "leak",    "cleanup"};
constexpr std::array<std::string_view, 2> kRefreshWords = {"runtime resources", "rescan"};
constexpr std::array<std::string_view, 4> kPreviewWords = {"runtime", "stale", "dry run", "leak"};
constexpr std::array<std::string_view, 5> kCleanWords = {"runtime", "stale", "remove", "delete",
                                                         "leak"};

constexpr std::array<RuntimeCommand, 4> kCommands = {{
    {"runtime.showResources", "Show Runtime Resources",
     "Lists what vemi made in the runtime directory, what this window runs, and stale entries.",
     kShowWords, false},
    {"runtime.refreshDiagnostics", "Refresh Runtime Diagnostics",
     "Scans the runtime directory again and shows the result.", kRefreshWords, false},
    {"runtime.previewCleanup", "Preview Stale Resource Cleanup",
     "Shows which runtime entries of vemi processes that are gone would be removed, and asks.",
     kPreviewWords, true},
    {"runtime.cleanStale", "Clean Verified Stale Resources\u2026",
     "Removes runtime entries of vemi processes verified gone, after showing them and asking.",
     kCleanWords, true},
}};

std::string_view kind_word(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::Hooks:
      return "status-hook socket";
    case ResourceKind::Mcp:
      return "MCP server";
    case ResourceKind::Env:
      return "environment apply files";
    case ResourceKind::Orch:
      return "orchestration endpoint";
  }
  return "status-hook socket";
}

std::size_t count_state(const sweep::Report& report, FindingState state) {
  std::size_t count = 0;
  for (const sweep::Finding& finding : report.findings)
    count += finding.state == state ? 1 : 0;
  return count;
}

std::string mcp_text(const WindowSummary& window) {
  switch (window.mcp) {
    case WindowSummary::Mcp::Running:
      return fmt::format("MCP server running, {} terminal grants", window.mcp_grants);
    case WindowSummary::Mcp::Unavailable:
      return fmt::format("MCP server unavailable: {}", window.mcp_error);
    case WindowSummary::Mcp::NotStarted:
      break;
  }
  return "MCP server not started";
}

std::string_view hooks_text(WindowSummary::Hooks hooks) {
  switch (hooks) {
    case WindowSummary::Hooks::Unavailable:
      return "status hooks unavailable";
    case WindowSummary::Hooks::Listening:
      return "status hooks listening";
    case WindowSummary::Hooks::NotStarted:
      break;
  }
  return "status hooks not started";
}

}  // namespace

std::span<const RuntimeCommand> runtime_commands() {
  return kCommands;
}

std::vector<ResourceRow> resource_rows(const Instance* instance, const WindowSummary& window,
                                       const sweep::Report& report) {
  std::vector<ResourceRow> rows;
  if (instance != nullptr) {
    rows.push_back({fmt::format("This vemi: instance {}\u2026, pid {}", instance->id().substr(0, 8),
                                instance->owner().pid),
                    workspace::path_text(instance->dir())});
    for (const Resource& resource : instance->resources()) {
      rows.push_back({fmt::format("    {} \u2014 {}", kind_word(resource.kind), resource.purpose),
                      workspace::path_text(resource.path)});
    }
    for (const CleanupFailure& failure : instance->failures()) {
      rows.push_back({fmt::format("    cleanup failed: {}", failure.message),
                      workspace::path_text(failure.path)});
    }
  } else {
    rows.push_back({"This vemi has made no runtime directory yet",
                    workspace::path_text(report.location.root)});
  }

  rows.push_back(
      {fmt::format("This window (window {})", window.window),
       fmt::format("{} terminals, {} Claude Code sessions; {}; {}; {} runs active; {} "
                   "language servers running",
                   window.live_terminals.size(), window.claude_sessions, mcp_text(window),
                   hooks_text(window.hooks), window.runs_active, window.language_servers_running)});
  for (const TerminalSummary& terminal : window.live_terminals) {
    rows.push_back(
        {fmt::format("    terminal \u201c{}\u201d \u2014 pid {}", terminal.title,
                     terminal.pid ? std::to_string(*terminal.pid) : std::string("unknown")),
         terminal.agent_id
             ? fmt::format("Agent {{ agent_id: {} }}", unicode::debug_quoted(*terminal.agent_id))
             : std::string("Shell")});
  }

  rows.push_back({fmt::format("Runtime directory: {} stale, {} active, {} ambiguous, {} foreign",
                              count_state(report, FindingState::Stale),
                              count_state(report, FindingState::Active),
                              count_state(report, FindingState::Ambiguous),
                              count_state(report, FindingState::Foreign)),
                  fmt::format("{}{}; scanned in {} ms", workspace::path_text(report.location.base),
                              report.root_problem
                                  ? fmt::format(" (root not scanned: {})", *report.root_problem)
                                  : std::string(),
                              report.elapsed_ms)});

  std::size_t listed = 0;
  std::size_t others = 0;
  for (const sweep::Finding& finding : report.findings) {
    if (finding.state == FindingState::Own) continue;
    if (listed == kMaxFindingRows) {
      ++others;
      continue;
    }
    ++listed;
    rows.push_back({fmt::format("    {} \u2014 {}: {}", sweep::word(finding.state),
                                sweep::report_text(finding.kind), finding.reason),
                    fmt::format("{} ({})", workspace::path_text(finding.path), finding.owner)});
  }
  if (others > 0) {
    rows.push_back({fmt::format("    \u2026 {} more", others),
                    "Preview Stale Resource Cleanup counts them all"});
  }
  return rows;
}

std::variant<Notice, CleanupQuestion> cleanup_prompt(const sweep::Report& report) {
  std::vector<const sweep::Finding*> candidates;
  for (const sweep::Finding& finding : report.findings) {
    if (finding.state == FindingState::Stale) candidates.push_back(&finding);
  }
  if (candidates.empty()) {
    return Notice{0, 6,
                  fmt::format("No runtime resource is verified stale ({} kept: {} active, {} "
                              "ambiguous).",
                              report.findings.size(), count_state(report, FindingState::Active),
                              count_state(report, FindingState::Ambiguous))};
  }

  CleanupQuestion question;
  question.title = "Clean Verified Stale Resources";
  question.text = fmt::format("{} entries in {} belong to vemi processes that are verified gone:\n",
                              candidates.size(), workspace::path_text(report.location.base));
  // Kinds in the byte order of their report texts.
  std::map<std::string_view, std::size_t> per_kind;
  for (const sweep::Finding* finding : candidates)
    ++per_kind[sweep::report_text(finding->kind)];
  for (const auto& [kind, count] : per_kind)
    question.text += fmt::format("\n  {} \u00d7 {}", count, kind);
  question.text += "\n\nFor example:";
  for (std::size_t i = 0; i < candidates.size() && i < 8; ++i) {
    question.text += fmt::format("\n  {} \u2014 {}", workspace::path_text(candidates[i]->path),
                                 candidates[i]->reason);
  }
  question.text += fmt::format(
      "\n\n{} other entries are kept (running, ambiguous or not vemi's). Each entry is checked "
      "again right before it is removed; one that is no longer verified stale is kept.",
      report.findings.size() - candidates.size());
  for (const sweep::Finding* finding : candidates)
    question.candidates.push_back(finding->path);
  return question;
}

CleanupResult cleanup_result(const sweep::Report& report) {
  CleanupResult result;
  for (const sweep::Finding& finding : report.findings) {
    if (!finding.outcome) continue;
    if (*finding.outcome == "removed") {
      ++result.removed;
    } else {
      ++result.failed;
    }
  }
  const bool failures = result.failed > 0;
  result.notice.level = failures ? 1 : 0;
  result.notice.seconds = failures ? 9 : 6;
  result.notice.text = fmt::format(
      "Removed {} stale runtime entries{}.", result.removed,
      failures
          ? fmt::format("; {} could not be removed (see Show Runtime Resources)", result.failed)
          : std::string());
  return result;
}

}  // namespace vem::core::runtime
