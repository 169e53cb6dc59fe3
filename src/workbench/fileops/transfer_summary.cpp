#include "workbench/fileops/transfer_summary.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/fileops/project_paths.h"

namespace vem::workbench::fileops {
namespace {

namespace cf = core::fileops;
using session::OpKind;

std::string summary_verb(const session::RunningOp& op) {
  if (op.kind == OpKind::Undo) return "Undone: moved back";
  if (op.kind == OpKind::Move) return "Moved";
  if (op.origin == session::TransferOrigin::Duplicate) return "Duplicated";
  return "Copied";
}

std::string joined(std::span<const std::string> items, std::string_view separator) {
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) text += separator;
    text += item;
  }
  return text;
}

std::string place_text(const std::string& folder) {
  return folder.empty() ? std::string("the project folder") : fmt::format("\"{}/\"", folder);
}

}  // namespace

std::string refusals_text(std::span<const cf::Refused> refused) {
  std::string text;
  for (const cf::Refused& entry : refused) {
    if (!text.empty()) text += "; ";
    text += fmt::format("{}: {}", entry.path, entry.reason);
  }
  return text;
}

std::string transfer_label(cf::TransferKind kind, std::span<const std::string> sources,
                           const std::string& target) {
  const char* verb = kind == cf::TransferKind::Copy ? "Copying" : "Moving";
  const std::string what = sources.size() == 1 ? fmt::format("\"{}\"", cf::name_of(sources.front()))
                                               : fmt::format("{} items", sources.size());
  return fmt::format("{} {} to {}", verb, what, place_text(target));
}

Summary transfer_summary(const session::RunningOp& op, const cf::Report& report) {
  const std::size_t done = report.done.size();
  const std::size_t total = done + report.failed.size() + report.not_started.size() +
                            op.skipped.size() + op.refused.size();
  const std::string verb = summary_verb(op);
  Summary summary;
  if (done == 0) {
    summary.text = "Nothing was changed.";
  } else if (done == total) {
    const std::string what = done == 1
                                 ? fmt::format("\"{}\"", cf::name_of(report.done.front().first))
                                 : fmt::format("{} items", done);
    summary.text = fmt::format("{} {} to {}.", verb, what,
                               place_text(cf::parent_of(report.done.front().second)));
  } else {
    summary.text = fmt::format("{} {} of {} items.", verb, done, total);
  }
  if (report.cancelled) {
    summary.text += fmt::format(" Cancelled: {} not started (finished items stay where they are).",
                                report.not_started.size());
  }
  if (!op.skipped.empty()) summary.text += fmt::format(" Skipped: {}.", joined(op.skipped, ", "));
  if (!op.trashed.empty()) {
    summary.text +=
        fmt::format(" Replaced, now in the system trash: {}.", joined(op.trashed, ", "));
  }
  if (!op.refused.empty() || !report.failed.empty()) {
    std::vector<cf::Refused> failures = op.refused;
    for (const auto& [path, reason] : report.failed)
      failures.push_back({path, reason});
    summary.text += fmt::format(" Failed (left unchanged): {}.", refusals_text(failures));
  }
  for (const std::string& warning : report.warnings)
    summary.text += " " + warning;
  if (!op.refused.empty() || !report.failed.empty() || !report.warnings.empty()) {
    summary.level = 2;
  } else if (report.cancelled) {
    summary.level = 1;
  }
  return summary;
}

bool within_any(const std::vector<std::string>& set, const std::string& path) {
  const auto holds = [&](std::string_view candidate) {
    return std::find(set.begin(), set.end(), candidate) != set.end();
  };
  if (holds(path)) return true;
  for (std::size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    if (holds(std::string_view(path).substr(0, slash))) return true;
  }
  return false;
}

}  // namespace vem::workbench::fileops
