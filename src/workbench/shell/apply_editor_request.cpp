#include "workbench/shell/apply_editor_request.h"

#include <fmt/format.h>

namespace vem::workbench::shell {
namespace {

struct EditorApplier {
  Workbench& workbench;
  ShellTargets& targets;
  Instant now;

  void operator()(const edit::ActivateTab& r) { workbench.activate_tab(r.view); }
  void operator()(const edit::ActivateGroup& r) { workbench.activate_group(r.group); }
  void operator()(const edit::CloseViews& r) { workbench.close_views(r.views); }
  void operator()(const edit::CloseTabsToRight& r) { workbench.close_tabs_to_right(r.view); }
  void operator()(const edit::CloseGroup& r) { workbench.close_group(r.group); }
  void operator()(const edit::SetPinned& r) {
    workbench.documents().groups().set_pinned(r.view, r.pinned);
  }
  // The group rows of the tab menu act on the tab they were opened for.
  bool shown(std::uint64_t view) {
    if (!workbench.documents().groups().group_of(view)) return false;
    workbench.activate_tab(view);
    return true;
  }
  void operator()(const edit::SplitEditor& r) {
    if (shown(r.view)) workbench.split_editor(r.direction);
  }
  void operator()(const edit::MoveToGroup& r) {
    if (shown(r.view)) workbench.move_to_group(1);
  }
  void operator()(const edit::OpenInOtherGroup& r) {
    if (shown(r.view)) workbench.open_in_other_group();
  }
  void operator()(const edit::SetSplitRatio& r) {
    workbench.documents().groups().set_split_ratio(r.path, r.ratio);
  }
  void operator()(const edit::DropTab& r) { workbench.drop_tab(r.view, r.group, r.zone, r.index); }
  void operator()(const edit::FindTexts& r) {
    workbench.find().query = r.query;
    workbench.find().replacement = r.replacement;
  }
  void operator()(const edit::FindSet& r) {
    find::Find& find = workbench.find();
    switch (r.option) {
      case edit::FindOption::MatchCase:
        find.match_case = r.value;
        return;
      case edit::FindOption::WholeWord:
        find.whole_word = r.value;
        return;
      case edit::FindOption::Regex:
        find.regex = r.value;
        return;
      case edit::FindOption::PreserveCase:
        find.preserve_case = r.value;
        return;
      case edit::FindOption::ReplaceRow:
        find.replace_open = r.value;
        return;
    }
  }
  void operator()(const edit::Find& r) {
    find::Find& find = workbench.find();
    documents::OpenDocument* document = workbench.documents().active_mut();
    switch (r.step) {
      case edit::FindStep::FocusTaken:
        find.focus_query = false;
        return;
      case edit::FindStep::Close:
        find.open = false;
        return;
      default:
        break;
    }
    if (document == nullptr) return;
    switch (r.step) {
      case edit::FindStep::ToggleInSelection:
        find.toggle_in_selection(*document);
        return;
      case edit::FindStep::ReplaceOne:
        find.replace_one(*document);
        return;
      case edit::FindStep::ReplaceAll: {
        const std::size_t count = find.replace_all(*document);
        workbench.notifications().push_for(
            notify::kInfo, fmt::format("Replaced {} occurrence{}.", count, count == 1 ? "" : "s"),
            now, notify::kInfoSecs);
        return;
      }
      case edit::FindStep::Next:
        find.go(*document, true);
        return;
      case edit::FindStep::Previous:
        find.go(*document, false);
        return;
      default:
        return;
    }
  }
  void operator()(const edit::GotoText& r) {
    if (workbench.goto_line()) workbench.goto_line() = r.text;
  }
  void operator()(const edit::Goto& r) {
    if (r.step == edit::PromptStep::Submit) {
      workbench.apply_goto_line();
    } else {
      workbench.goto_line().reset();
    }
  }
  void operator()(const edit::RenameText& r) {
    if (workbench.rename()) workbench.rename()->new_name = r.text;
  }
  void operator()(const edit::Rename& r) {
    if (!workbench.rename()) return;
    if (r.step == edit::PromptStep::Submit) {
      targets.submit_rename(workbench, now);
    } else {
      workbench.rename().reset();
    }
  }
  void operator()(const edit::Disk& r) { targets.disk_choice(workbench, r.path, r.choice, now); }
  void operator()(const edit::TrustTools& r) { workbench.trust_language_tools(r.allow); }
};

}  // namespace

void apply_editor_request(const EditorRequest& request, Workbench& workbench, ShellTargets& targets,
                          Instant now) {
  std::visit(EditorApplier{workbench, targets, now}, request);
}

}  // namespace vem::workbench::shell
