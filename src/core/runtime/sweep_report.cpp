#include <algorithm>

#include <fmt/format.h>

#include "core/runtime/sweep.h"
#include "core/unicode/utf8.h"
#include "core/workspace/canonical_path.h"

namespace vem::core::runtime::sweep {

std::string_view report_text(FindingKind kind) {
  switch (kind) {
    case FindingKind::Instance:
      return "instance directory";
    case FindingKind::LegacyHooks:
      return "legacy status-hook directory";
    case FindingKind::LegacyEnv:
      return "legacy environment apply directory";
    case FindingKind::LegacyMcp:
      return "legacy MCP directory";
    case FindingKind::Unknown:
      return "unknown entry";
  }
  return "unknown entry";
}

std::string_view json_name(FindingKind kind) {
  switch (kind) {
    case FindingKind::Instance:
      return "instance";
    case FindingKind::LegacyHooks:
      return "legacyHooks";
    case FindingKind::LegacyEnv:
      return "legacyEnv";
    case FindingKind::LegacyMcp:
      return "legacyMcp";
    case FindingKind::Unknown:
      return "unknown";
  }
  return "unknown";
}

std::string_view word(FindingState state) {
  switch (state) {
    case FindingState::Own:
      return "own";
    case FindingState::Active:
      return "active";
    case FindingState::Stale:
      return "stale";
    case FindingState::Ambiguous:
      return "ambiguous";
    case FindingState::Foreign:
      return "foreign";
  }
  return "ambiguous";
}

std::string_view word(FindingAction action) {
  return action == FindingAction::Remove ? "remove" : "keep";
}

std::size_t Report::removed() const {
  return static_cast<std::size_t>(
      std::count_if(findings.begin(), findings.end(),
                    [](const auto& f) { return f.outcome && *f.outcome == "removed"; }));
}

namespace {

// The text form agrees with the JSON form: a name that is not UTF-8 is shown
// with replacement characters and says so.
std::string shown_path(const std::filesystem::path& path) {
  std::string text = workspace::path_text(path);
  if (!unicode::is_valid_utf8(path.native())) text += " (not valid UTF-8; shown with replacements)";
  return text;
}

}  // namespace

std::string Report::to_text(std::string_view title) const {
  std::size_t counts[5] = {};
  for (const Finding& finding : findings)
    ++counts[static_cast<std::size_t>(finding.state)];
  const auto count = [&](FindingState state) { return counts[static_cast<std::size_t>(state)]; };

  std::string text = fmt::format("{}\n", title);
  text += fmt::format("base: {} ({}); root: {}\n", shown_path(location.base),
                      debug_name(location.source), shown_path(location.root));
  if (root_problem) text += fmt::format("root not scanned: {}\n", *root_problem);
  text += fmt::format(
      "{} candidates: {} stale, {} active, {} own, {} ambiguous, {} foreign; {} removed{}; {} ms\n",
      findings.size(), count(FindingState::Stale), count(FindingState::Active),
      count(FindingState::Own), count(FindingState::Ambiguous), count(FindingState::Foreign),
      removed(), truncated ? " (scan cut short)" : "", elapsed_ms);
  for (const Finding& finding : findings) {
    text += fmt::format("\n{}\n", shown_path(finding.path));
    text += fmt::format("  type: {}\n", report_text(finding.kind));
    text += fmt::format("  owner: {}\n", finding.owner);
    text += finding.created ? fmt::format("  created: {} (Unix time)\n", *finding.created)
                            : std::string("  created: unknown\n");
    text += fmt::format("  state: {}\n", word(finding.state));
    text += fmt::format("  action: {}{}\n", word(finding.action),
                        finding.outcome ? fmt::format(" ({})", *finding.outcome) : std::string());
    text += fmt::format("  reason: {}\n", finding.reason);
  }
  return text;
}

}  // namespace vem::core::runtime::sweep
