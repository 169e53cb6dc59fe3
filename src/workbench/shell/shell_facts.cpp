#include "workbench/shell/shell_facts.h"

#include <fmt/format.h>

namespace vem::workbench::shell {

std::string branch_label(const BranchFacts& facts) {
  std::string label =
      facts.branch ? *facts.branch : fmt::format("detached {}", facts.commit.value_or(""));
  if (facts.ahead != 0 || facts.behind != 0) {
    label += fmt::format("  \u2191{} \u2193{}", facts.ahead, facts.behind);
  }
  return label;
}

std::string branch_tooltip(const BranchFacts& facts, const std::optional<std::string>& operation,
                           const std::string& branches_chord) {
  std::string tooltip = fmt::format("Branch {}", facts.branch.value_or("(detached)"));
  if (facts.upstream) tooltip += fmt::format(" \u2192 {}", *facts.upstream);
  tooltip += operation ? fmt::format("\n{}\u2026", *operation)
                       : fmt::format("\nBranches ({})", branches_chord);
  return tooltip;
}

std::string status_git_text(const BranchFacts& facts) {
  std::string text = facts.branch.value_or("detached");
  if (facts.changes != 0) {
    text += fmt::format(" \u00b7 {} change{}", facts.changes, facts.changes == 1 ? "" : "s");
  }
  return text;
}

}  // namespace vem::workbench::shell
