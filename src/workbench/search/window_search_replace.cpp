#include <algorithm>

#include <fmt/format.h>

#include "core/os/fd_io.h"
#include "workbench/search/window_search.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::search {
namespace {

namespace cs = core::search;
namespace rp = core::search::replace;

struct ReplaceTargetFile {
  std::string path;
  std::optional<std::uint64_t> only_line;
  std::set<std::uint64_t> excluded_lines;
};

bool replace_line_kept(const ReplaceTargetFile& target, std::uint64_t line) {
  return (!target.only_line || *target.only_line == line) && !target.excluded_lines.contains(line);
}

std::vector<rp::Edit> replace_filtered(std::vector<rp::Edit> edits,
                                       const ReplaceTargetFile& target) {
  std::erase_if(edits, [&](const rp::Edit& edit) { return !replace_line_kept(target, edit.line); });
  return edits;
}

std::string replace_plural(std::uint64_t count, std::string_view ending) {
  return count == 1 ? std::string() : std::string(ending);
}

std::string replace_joined(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) {
    if (!text.empty()) text += ", ";
    text += entry;
  }
  return text;
}

// The byte offset `byte` of UTF-8 text as a character index.
std::size_t replace_char_index(std::string_view text, std::size_t byte) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

void WindowSearch::preview_replace(ReplaceTarget target, Instant now) {
  const auto& workspace = owner_.workspace();
  if (!workspace) return;
  if (!panel_.last) {
    notify(notify::kInfo, "Search first, then replace.", now);
    return;
  }
  if (panel_.searching()) {
    notify(notify::kInfo, "The search is still running; replace when it has finished.", now);
    return;
  }
  const Searched& searched = *panel_.last;
  cs::SearchOptions options;
  options.pattern = searched.query;
  options.regex = searched.regex;
  options.whole_word = searched.whole_word;
  options.case_mode = searched.case_mode;
  auto matcher = cs::matcher::Matcher::create(options);
  if (!matcher) {
    notify(notify::kWarning, fmt::format("Invalid pattern: {}", matcher.error().to_string()), now);
    return;
  }
  const std::string replacement = panel_.replacement;
  std::vector<std::pair<std::string, std::string>> refused;
  std::vector<std::string> excluded;
  std::vector<ReplaceTargetFile> targets;
  const auto& groups = panel_.results.groups;
  const auto choose = [&](const FileGroup& group, std::optional<std::uint64_t> only_line) {
    if (!group.path_exact) {
      refused.emplace_back(group.path, "its name is not UTF-8");
    } else if (!group.utf8) {
      refused.emplace_back(group.path, "not UTF-8 text");
    } else {
      targets.push_back(ReplaceTargetFile{group.path, only_line, group.excluded_lines});
    }
  };
  if (!target) {
    for (const FileGroup& group : groups) {
      if (group.excluded) {
        excluded.push_back(group.path);
        continue;
      }
      choose(group, std::nullopt);
    }
  } else if (target->group < groups.size()) {
    const FileGroup& group = groups[target->group];
    std::optional<std::uint64_t> only_line;
    if (target->kind == Row::Kind::Line) {
      if (target->line >= group.lines.size()) return;
      only_line = group.lines[target->line].line;
    }
    choose(group, only_line);
  }
  if (targets.empty() && refused.empty()) {
    notify(notify::kInfo, "There is nothing to replace.", now);
    return;
  }
  const std::uint64_t generation = ++runtime_.replace_counter;
  std::vector<PreviewFile> files;
  std::vector<ReplaceTargetFile> planning;
  for (ReplaceTargetFile& file : targets) {
    const auto* open = owner_.documents().get(file.path);
    if (open == nullptr || open->read_only) {
      planning.push_back(std::move(file));
      continue;
    }
    std::vector<rp::Edit> edits =
        replace_filtered(rp::edits_in(open->doc.text.to_string(), *matcher, replacement), file);
    if (edits.empty()) continue;
    PreviewFile shown;
    shown.document.emplace(open->id, open->doc.history.version);
    shown.path = file.path;
    shown.included.assign(edits.size(), true);
    shown.edits = std::move(edits);
    files.push_back(std::move(shown));
  }
  ReplacePreview preview;
  preview.files = std::move(files);
  preview.refused = std::move(refused);
  preview.excluded = std::move(excluded);
  preview.query = searched.query;
  preview.replacement = replacement;
  preview.generation = generation;
  preview.state = planning.empty() ? PreviewState(PreviewReady{}) : PreviewState(PreviewPlanning{});
  preview_ = std::move(preview);
  if (planning.empty()) return;
  owner_.io_worker().run([matcher = *matcher, replacement, workspace,
                          planning = std::move(planning), generation, limit = max_file_bytes(),
                          inbox = owner_.inbox()] {
    auto answer = std::make_unique<ReplacePlanned>();
    answer->generation = generation;
    for (const ReplaceTargetFile& file : planning) {
      rp::Planned planned = rp::plan_file(*workspace, file.path, matcher, replacement, limit);
      if (auto* plan = std::get_if<rp::FilePlan>(&planned)) {
        plan->edits = replace_filtered(std::move(plan->edits), file);
        if (plan->edits.empty()) planned = rp::NothingToChange{};
      }
      answer->files.emplace_back(file.path, std::move(planned));
    }
    inbox.send(session::Message::seam(session::MessageKind::ReplacePlanned, 0, std::move(answer)));
  });
}

void WindowSearch::replace_planned(std::uint64_t generation,
                                   std::vector<std::pair<std::string, rp::Planned>> files) {
  if (!preview_ || preview_->generation != generation) return;
  for (auto& [path, planned] : files) {
    if (auto* refusal = std::get_if<std::string>(&planned)) {
      preview_->refused.emplace_back(path, std::move(*refusal));
    } else if (auto* plan = std::get_if<rp::FilePlan>(&planned)) {
      PreviewFile file;
      file.path = path;
      file.edits = plan->edits;
      file.included.assign(file.edits.size(), true);
      file.plan = std::move(*plan);
      preview_->files.push_back(std::move(file));
    }
  }
  std::ranges::stable_sort(
      preview_->files, [](const PreviewFile& a, const PreviewFile& b) { return a.path < b.path; });
  preview_->state = PreviewReady{};
}

bool WindowSearch::close_preview() {
  if (preview_ && std::holds_alternative<PreviewApplying>(preview_->state)) return false;
  preview_.reset();
  return true;
}

void WindowSearch::apply_replace(Instant now) {
  const auto& workspace = owner_.workspace();
  if (!workspace || !preview_ || !std::holds_alternative<PreviewReady>(preview_->state)) return;
  std::vector<std::pair<std::string, std::string>> stale;
  const documents::Documents& docs = owner_.documents();
  for (const PreviewFile& file : preview_->files) {
    if (!file.takes_part() || !file.document) continue;
    const auto* open = docs.get(file.path);
    if (open == nullptr || open->id != file.document->first ||
        open->doc.history.version != file.document->second) {
      stale.emplace_back(file.path, "edited since the preview");
    }
  }
  for (const PreviewFile& file : preview_->files) {
    if (!file.takes_part() || file.document) continue;
    // A document open read-only was planned on disk on purpose: it cannot
    // hold edits of its own that the write would lose.
    const auto* open = docs.get(file.path);
    if (open != nullptr && !open->read_only) {
      stale.emplace_back(file.path, "opened in the editor since the preview");
    }
  }
  if (!stale.empty()) {
    preview_->state = PreviewRefused{std::move(stale)};
    return;
  }
  preview_->state = PreviewApplying{};
  applying_ = *preview_;
  std::vector<std::pair<rp::FilePlan, std::vector<bool>>> plans;
  for (const PreviewFile& file : preview_->files) {
    if (file.takes_part() && file.plan) plans.emplace_back(*file.plan, file.included);
  }
  const std::uint64_t generation = preview_->generation;
  if (plans.empty()) {
    replace_applied(generation, rp::ApplyReport{}, now);
    return;
  }
  owner_.io_worker().run([workspace, plans = std::move(plans), generation, inbox = owner_.inbox()] {
    auto answer = std::make_unique<ReplaceApplied>();
    answer->generation = generation;
    std::vector<rp::Refused> refusals;
    for (const auto& [plan, included] : plans) {
      if (auto refusal = rp::check(*workspace, plan)) refusals.push_back({plan.path, *refusal});
    }
    if (!refusals.empty()) {
      answer->outcome = std::move(refusals);
      inbox.send(
          session::Message::seam(session::MessageKind::ReplaceApplied, 0, std::move(answer)));
      return;
    }
    rp::ApplyReport report;
    for (const auto& [plan, included] : plans) {
      if (auto refusal = rp::check(*workspace, plan)) {
        report.refused.push_back({plan.path, *refusal});
        continue;
      }
      auto read = core::os::read_file(plan.target.c_str());
      if (!read) {
        report.refused.push_back({plan.path, rp::reason(read.error())});
        continue;
      }
      const std::string& content = *read;
      if (core::workspace::content_hash(content) != plan.hash) {
        report.refused.push_back({plan.path, "changed since the preview"});
        continue;
      }
      const std::size_t offset = plan.bom ? 3 : 0;
      std::string spliced;
      std::size_t cursor = 0;
      std::uint64_t replaced = 0;
      bool fits = true;
      for (std::size_t i = 0; i < plan.edits.size(); ++i) {
        if (i >= included.size() || !included[i]) continue;
        const rp::Edit& edit = plan.edits[i];
        const std::size_t start = edit.start + offset;
        const std::size_t end = edit.end + offset;
        if (cursor > start || start > end || end > content.size() ||
            end - start != edit.old_text.size() ||
            content.compare(start, end - start, edit.old_text) != 0) {
          fits = false;
          break;
        }
        spliced.append(content, cursor, start - cursor);
        spliced += edit.new_text;
        cursor = end;
        ++replaced;
      }
      if (!fits) {
        report.refused.push_back({plan.path, "the planned ranges do not fit the file"});
        continue;
      }
      spliced.append(content, cursor);
      if (spliced == content) continue;
      auto written =
          workspace->write_bytes(plan.path, spliced, core::workspace::ExistingUnchanged{plan.hash});
      if (!written) {
        report.refused.push_back({plan.path, rp::reason(written.error())});
        continue;
      }
      report.applied.push_back(rp::Applied{std::move(*written), plan.path, content, replaced});
    }
    answer->outcome = std::move(report);
    inbox.send(session::Message::seam(session::MessageKind::ReplaceApplied, 0, std::move(answer)));
  });
}

void WindowSearch::replace_applied(std::uint64_t generation, WriteOutcome outcome, Instant now) {
  // The answer belongs to the replace whose job went out, whatever preview is
  // shown now: files it wrote must reach the documents, the report and the
  // undo record even when the preview was replaced meanwhile.
  if (!applying_ || applying_->generation != generation) return;
  ReplacePreview applied = std::move(*applying_);
  applying_.reset();
  const bool shown = preview_ && preview_->generation == generation;
  if (auto* refusals = std::get_if<std::vector<rp::Refused>>(&outcome)) {
    std::vector<std::pair<std::string, std::string>> files;
    for (rp::Refused& refused : *refusals)
      files.emplace_back(refused.path, refused.reason);
    if (shown) {
      preview_->state = PreviewRefused{std::move(files)};
    } else {
      std::vector<std::string> entries;
      for (const auto& [path, why] : files)
        entries.push_back(fmt::format("{} ({})", path, why));
      notify(notify::kWarning,
             fmt::format("Nothing was replaced. Not changed: {}.", replace_joined(entries)), now);
    }
    return;
  }
  rp::ApplyReport report = std::get<rp::ApplyReport>(std::move(outcome));
  if (shown) preview_.reset();
  std::vector<std::string> not_changed;
  for (const rp::Refused& refused : report.refused) {
    not_changed.push_back(fmt::format("{} ({})", refused.path, refused.reason));
  }
  LastReplace record;
  std::uint64_t in_editor = 0;
  for (const PreviewFile& file : applied.files) {
    if (!file.takes_part() || !file.document) continue;
    documents::OpenDocument* open = owner_.documents().get_mut(file.path);
    if (open == nullptr) {
      not_changed.push_back(fmt::format("{} (closed since the preview)", file.path));
      continue;
    }
    if (open->id != file.document->first || open->doc.history.version != file.document->second) {
      not_changed.push_back(fmt::format("{} (edited since the preview)", file.path));
      continue;
    }
    const std::string text = open->doc.text.to_string();
    std::vector<editor::document::Repl> repls;
    for (std::size_t i = 0; i < file.edits.size(); ++i) {
      if (!file.included[i]) continue;
      const rp::Edit& edit = file.edits[i];
      repls.push_back(editor::document::Repl{edit.new_text, replace_char_index(text, edit.start),
                                             replace_char_index(text, edit.end)});
    }
    const std::size_t count = repls.size();
    if (!open->doc.apply_edits(std::move(repls))) {
      not_changed.push_back(fmt::format("{} (the edits no longer fit the document)", file.path));
      continue;
    }
    open->after_edit();
    record.documents.emplace_back(file.path, open->id, open->doc.history.version);
    in_editor += count;
  }
  std::uint64_t on_disk = 0;
  std::uint64_t held = 0;
  for (const rp::Applied& file : report.applied) {
    on_disk += file.replaced;
    held += file.previous.size();
  }
  const bool dropped = held > kUndoHeldBytes;
  const std::size_t changed_files = record.documents.size() + report.applied.size();
  if (!dropped) record.files = std::move(report.applied);
  runtime_.last_replace = std::move(record);
  const std::uint64_t total = in_editor + on_disk;
  std::string message =
      fmt::format("Replaced {} occurrence{} in {} file{}", total, replace_plural(total, "s"),
                  changed_files, replace_plural(changed_files, "s"));
  if (in_editor != 0) message += " (open files are changed in the editor and not saved)";
  if (dropped) message += ". Undo is not available: the files are too large to keep.";
  if (not_changed.empty()) {
    notify(notify::kInfo, message + ".", now);
  } else {
    notify(notify::kWarning,
           fmt::format("{}. Not changed: {}.", message, replace_joined(not_changed)), now);
  }
  run_search(now, true);
}

void WindowSearch::undo_replace(Instant now) {
  if (!runtime_.last_replace) return;
  LastReplace last = std::move(*runtime_.last_replace);
  runtime_.last_replace.reset();
  std::size_t undone = 0;
  std::vector<std::string> left;
  for (const auto& [path, id, version] : last.documents) {
    documents::OpenDocument* open = owner_.documents().get_mut(path);
    if (open != nullptr && open->id == id && open->doc.history.version == version &&
        open->doc.undo()) {
      open->after_edit();
      ++undone;
    } else {
      left.push_back(fmt::format("{} (edited since)", path));
    }
  }
  const auto& workspace = owner_.workspace();
  if (!workspace) return;
  if (last.files.empty()) {
    report_undo(rp::ApplyReport{}, undone, std::move(left), now);
    return;
  }
  owner_.io_worker().run([workspace, files = std::move(last.files), undone, left = std::move(left),
                          epoch = owner_.epoch(), inbox = owner_.inbox()]() mutable {
    auto answer = std::make_unique<ReplaceUndone>();
    answer->report = rp::revert(*workspace, files);
    answer->documents_undone = undone;
    answer->left = std::move(left);
    inbox.send(
        session::Message::seam(session::MessageKind::ReplaceUndone, epoch, std::move(answer)));
  });
}

void WindowSearch::report_undo(rp::ApplyReport report, std::size_t undone,
                               std::vector<std::string> left, Instant now) {
  for (const rp::Refused& refused : report.refused) {
    left.push_back(fmt::format("{} ({})", refused.path, refused.reason));
  }
  const std::size_t count = undone + report.applied.size();
  const std::string message =
      fmt::format("Undid Replace in Files in {} file{}", count, replace_plural(count, "s"));
  if (left.empty()) {
    notify(notify::kInfo, message + ".", now);
  } else {
    notify(notify::kWarning,
           fmt::format("{}. Left as they are: {}.", message, replace_joined(left)), now);
  }
  if (panel_.last) run_search(now, true);
}

}  // namespace vem::workbench::search
