// Running a command of the command table in a window: its enablement, the
// count of executed commands, and the call into the part that owns the
// feature. Commands whose part the window does not hold yet end in one
// place, command_not_available_yet, which logs them.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "core/log/log.h"
#include "core/workspace/canonical_path.h"
#include "workbench/app/commands/command_history_rules.h"
#include "workbench/app/commands/command_info.h"
#include "workbench/app/commands/command_targets.h"
#include "workbench/documents/bookmarks.h"
#include "workbench/forms/open_clone_form.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {
namespace {

constexpr std::string_view kExecuteTarget = "vem_workbench::session";

// The neighbouring parts that refuse commands with texts of their own (agent
// tasks, Android, Claude Code sharing, the Git operation runner) are not part
// of the window yet: they refuse nothing, and their commands end in
// command_not_available_yet. The explorer's refusals are the window's own.
class NoPartRefusals final : public CommandChecks {
 public:
  explicit NoPartRefusals(const Workbench& window) : window_(window) {}
  std::optional<std::string> task_refusal(const std::string&, TaskAction) const override {
    return std::nullopt;
  }
  std::optional<std::string> android_refusal(CommandId) const override { return std::nullopt; }
  std::optional<std::string> share_refusal(ShareKind) const override { return std::nullopt; }
  std::optional<std::string> git_refusal(CommandId) const override { return std::nullopt; }
  std::optional<std::string> explorer_refusal(CommandId id) const override {
    return window_.explorer_command_state(id);
  }

 private:
  const Workbench& window_;
};

void command_not_available_yet(std::string_view command) {
  core::log::debug(kExecuteTarget, "command not available yet",
                   {core::log::field("command", command)});
}

// The commands whose whole run is the layout change.
bool layout_only_command(CommandId id) {
  using C = CommandId;
  switch (id) {
    case C::WorkbenchToggleProject:
    case C::WorkbenchToggleGit:
    case C::WorkbenchToggleGitHub:
    case C::WorkbenchToggleSearch:
    case C::WorkbenchToggleClaude:
    case C::WorkbenchToggleAgents:
    case C::TestsShow:
    case C::WorkbenchToggleTerminal:
    case C::WorkbenchHidePanel:
    case C::WorkbenchMaximizePanel:
      return true;
    default:
      return false;
  }
}

}  // namespace

CommandFacts Workbench::command_facts() const {
  CommandFacts facts;
  facts.project_open = workspace_ != nullptr;
  const documents::Documents& docs = documents();
  const groups::EditorGroups& all = docs.groups();
  const groups::Group& active = all.active_group();
  facts.editor.group_count = static_cast<std::uint32_t>(all.groups().size());
  for (const groups::Group& group : all.groups()) {
    if (!group.tabs.empty()) facts.editor.any_tab = true;
  }
  facts.editor.active_group_tabs = static_cast<std::uint32_t>(active.tabs.size());
  facts.editor.active_tab_valid = active.active && *active.active < active.tabs.size();
  facts.editor.active_view = docs.active_view().has_value();
  facts.editor.active_tab_pinned =
      facts.editor.active_tab_valid && active.tabs[*active.active].pinned;
  facts.editor.active_group_maximized = all.maximized() == active.id;
  facts.editor.has_closed_tabs = !all.closed_tabs().empty();
  if (const documents::OpenDocument* document = docs.active_document()) {
    DocumentFacts shown;
    shown.editable = !document->read_only;
    shown.unchanged = !document->dirty();
    shown.has_folded_regions = !document->folds.regions().empty();
    shown.has_change_marks = !document->git_marks.changes.empty();
    facts.document = shown;
  }
  const navigation::NavHistory& history = navigation_.history();
  facts.can_go_back = !history.back_entries().empty();
  facts.can_go_forward = !history.forward_entries().empty();
  facts.has_last_edit = history.last_edit().has_value();
  facts.has_bookmarks = has_bookmarks();
  facts.change_at_cursor = change_at_cursor().has_value();
  facts.has_recent_files = !recent_files_.empty();
  facts.has_command_history = shared_.has_command_history();
  facts.explorer_selection = explorer_.model && !explorer_.model->selected.empty();
  const search::Panel& panel = search_.panel();
  facts.search_running = panel.searching();
  facts.search_query_present = !panel.query.empty();
  facts.search_has_results = !panel.results.groups.empty();
  facts.replace_undo_has_changes = search_.can_undo();
  return facts;
}

std::optional<std::string> Workbench::command_state(CommandId id) const {
  const NoPartRefusals checks(*this);
  return workbench::command_state(id, command_facts(), checks);
}

bool Workbench::execute(CommandId id, Platform& platform, Instant now) {
  const std::string_view command = info(id).id;
  if (std::optional<std::string> why = command_state(id)) {
    core::log::debug(kExecuteTarget, "not available",
                     {core::log::field("command", command), core::log::field("why", *why)});
    return false;
  }
  core::log::debug(kExecuteTarget, "execute", {core::log::field("command", command)});
  note_executed(std::string(command));

  core::config::LayoutState layout = layout_;
  if (apply_layout_command(id, layout)) {
    // The terminal's focus and the Search tool window's options belong to
    // views the window does not hold yet.
    set_layout(std::move(layout), now);
    if (layout_only_command(id)) return true;
  }
  if (!run_window_command(id, platform, now) && !run_editor_command(id, platform, now) &&
      !run_group_command(id) && !run_language_command(id, now) && !run_explorer_command(id, now)) {
    command_not_available_yet(command);
  }
  return true;
}

bool Workbench::run_window_command(CommandId id, Platform& platform, Instant now) {
  using C = CommandId;
  if (std::optional<std::string_view> key = toggled_setting(id)) {
    toggle_setting(*key, now);
    return true;
  }
  if (std::optional<ThemeId> theme = theme_of_command(id)) {
    set_theme(*theme, now);
    return true;
  }
  if (std::optional<std::uint8_t> page = settings_page_of_command(id)) {
    pages_.settings = *page;
    return true;
  }
  switch (id) {
    case C::WorkbenchNewProject: {
      forms::NewProject form;
      form.location = default_projects_folder();
      form_.open(std::move(form));
      return true;
    }
    case C::WorkbenchOpenProject:
      platform.pick_folder(
          PathReply(inbox_, [](auto path) { return Message::folder_picked(std::move(path)); }));
      return true;
    case C::WorkbenchCloneRepository:
      forms::open_clone_form(*this, core::config::Environment::of_process());
      return true;
    case C::WorkbenchRenameProject:
      if (project_) {
        forms::RenameProject form;
        form.name = project_->name;
        form_.open(std::move(form));
      }
      return true;
    case C::WorkbenchCloseProject:
      if (close_workspace(now)) close_window_if_others();
      return true;
    case C::WorkbenchClearCommandHistory:
      clear_command_history(now);
      return true;
    case C::WorkbenchAbout:
      pages_.about = true;
      return true;
    case C::WorkbenchCheckForUpdates:
      pages_.updates = true;
      if (std::shared_ptr<app::Updater> updater = shared_.updater()) updater->check_now();
      return true;
    case C::WindowNextProject:
      shared_.request(app::request::NextWindow{window_id_});
      return true;
    case C::WorkbenchQuit:
      if (shared_.has_controller()) {
        shared_.request(app::request::Quit{});
      } else {
        request_quit();
      }
      return true;
    case C::SearchClearHistory:
      clear_search_history();
      search_.panel().history.clear();
      return true;
    case C::SearchFindInFiles:
    case C::SearchReplaceInFiles:
      search_.show_find_in_files(id == C::SearchReplaceInFiles, std::nullopt, now);
      return true;
    case C::SearchFindInDirectory:
    case C::SearchReplaceInDirectory:
      search_.find_in_directory(std::nullopt, id == C::SearchReplaceInDirectory, now);
      return true;
    case C::SearchCancel:
      search_.cancel_search();
      return true;
    case C::SearchRefresh:
      search_.run_search(now, true);
      return true;
    case C::SearchExpandAll:
    case C::SearchCollapseAll:
      for (search::FileGroup& group : search_.panel().results.groups) {
        group.expanded = id == C::SearchExpandAll;
      }
      search_.panel().results.rebuild();
      return true;
    case C::SearchUndoReplace:
      search_.undo_replace(now);
      return true;
    case C::SearchClearRecentFiles:
      clear_recent_files(now);
      return true;
    case C::WorkbenchCommandPalette:
      open_command_palette_with("");
      return true;
    case C::SearchQuickOpen:
      open_quick_open(now);
      return true;
    case C::SearchEverywhere:
      open_search_everywhere(now);
      return true;
    case C::SearchRecentFiles:
      open_recent_files(now);
      return true;
    default:
      return open_choice_picker(id, now);
  }
}

bool Workbench::run_editor_command(CommandId id, Platform& platform, Instant now) {
  using C = CommandId;
  documents::Documents& docs = documents();
  switch (id) {
    case C::EditorNextTab:
      docs.cycle(1);
      return true;
    case C::EditorPrevTab:
      docs.cycle(-1);
      return true;
    case C::NavigationBack:
      navigation_.navigate_back(navigation_documents_);
      return true;
    case C::NavigationForward:
      navigation_.navigate_forward(navigation_documents_);
      return true;
    case C::NavigationLastEditLocation:
      navigation_.go_to_last_edit(navigation_documents_);
      return true;
    case C::BookmarksToggle:
      if (std::optional<std::string> refused =
              documents::toggle_bookmark(stored_bookmarks_, docs)) {
        notify(notify::kInfo, *refused, now);
      }
      return true;
    case C::BookmarksNext:
    case C::BookmarksPrevious: {
      std::optional<std::pair<std::string, std::uint64_t>> place;
      if (std::optional<navigation::Location> here = active_location()) {
        place.emplace(here->path, here->line);
      }
      const std::optional<documents::BookmarkJump> jump =
          documents::next_bookmark(bookmarks(), place, id == C::BookmarksNext);
      if (jump) {
        navigation::Location to;
        to.path = jump->path;
        to.line = static_cast<std::uint32_t>(jump->line);
        to.group = docs.groups().active_group_id();
        to.scroll_line = static_cast<std::uint32_t>(jump->top_line);
        navigation_.go_to_location(navigation_documents_, to);
      }
      return true;
    }
    case C::BookmarksShow: {
      const documents::BookmarkList list = documents::show_bookmarks(stored_bookmarks_, docs);
      if (!list.notice) return false;  // the list goes to the picker
      notify(notify::kInfo, *list.notice, now);
      return true;
    }
    case C::BookmarksClear:
      if (std::optional<std::string> told = documents::clear_bookmarks(stored_bookmarks_, docs)) {
        notify(notify::kInfo, *told, now);
      }
      return true;
    case C::FoldAll:
    case C::FoldLevel1:
      if (documents::OpenDocument* document = docs.active_mut()) document->fold_level(false, 1);
      return true;
    case C::FoldLevel2:
    case C::FoldLevel3:
      if (documents::OpenDocument* document = docs.active_mut()) {
        document->fold_level(true, id == C::FoldLevel2 ? 2 : 3);
      }
      return true;
    case C::FoldUnfoldAll:
      if (documents::OpenDocument* document = docs.active_mut()) document->unfold_all();
      return true;
    case C::EditorPaste:
      if (const documents::OpenDocument* document = docs.active_document()) {
        PasteTarget target;
        target.document = document->id;
        paste_from_clipboard(target, platform);
      }
      return true;
    case C::EditorFind:
    case C::EditorReplace:
      find_.open_bar(docs.active_document(), id == C::EditorReplace);
      return true;
    case C::EditorFindNext:
    case C::EditorFindPrevious:
      if (documents::OpenDocument* document = docs.active_mut()) {
        find_.go(*document, id == C::EditorFindNext);
      }
      return true;
    case C::EditorGoToLine:
      if (docs.active_document() != nullptr) goto_line_ = "";
      return true;
    case C::EditorSave:
      save_active();
      return true;
    case C::EditorRevealInFileManager:
      if (const documents::OpenDocument* document = docs.active_document()) {
        reveal_entry(document->path, platform, now);
      }
      return true;
    case C::EditorSaveAll:
      save_all();
      return true;
    case C::EditorWorkspaceSymbols:
      workspace_symbols(now);
      return true;
    case C::GitNextChange:
    case C::GitPrevChange:
      go_to_change(id == C::GitNextChange);
      return true;
    case C::GitRevertChange:
      (void)revert_change_at_cursor();
      return true;
    default:
      return false;
  }
}

bool Workbench::run_group_command(CommandId id) {
  using C = CommandId;
  using groups::SplitDirection;
  documents::Documents& docs = documents();
  groups::EditorGroups& all = docs.groups();
  const std::optional<groups::Tab> tab = all.active_tab();
  switch (id) {
    case C::EditorClose:
      if (tab) close_view(tab->view);
      return true;
    case C::EditorCloseOthers:
      if (tab) close_other_tabs(tab->view);
      return true;
    case C::EditorCloseToTheRight:
      if (tab) close_tabs_to_right(tab->view);
      return true;
    case C::EditorCloseAll:
      close_all_tabs(all.active_group_id(), false);
      return true;
    case C::EditorPinTab:
    case C::EditorUnpinTab:
      if (tab) all.set_pinned(tab->view, id == C::EditorPinTab);
      return true;
    case C::EditorReopenClosedTab:
      reopen_closed_tab();
      return true;
    case C::EditorSplitLeft:
      split_editor(SplitDirection::Left);
      return true;
    case C::EditorSplitRight:
      split_editor(SplitDirection::Right);
      return true;
    case C::EditorSplitUp:
      split_editor(SplitDirection::Up);
      return true;
    case C::EditorSplitDown:
      split_editor(SplitDirection::Down);
      return true;
    case C::EditorFocusNextGroup:
    case C::EditorFocusPreviousGroup:
      focus_group(id == C::EditorFocusNextGroup ? 1 : -1);
      return true;
    case C::EditorMoveToNextGroup:
    case C::EditorMoveToPreviousGroup:
      move_to_group(id == C::EditorMoveToNextGroup ? 1 : -1);
      return true;
    case C::EditorOpenInOtherGroup:
      open_in_other_group();
      return true;
    case C::EditorMaximizeGroup:
      toggle_maximized_group();
      return true;
    case C::EditorRestoreGroupLayout:
      all.restore_layout();
      return true;
    case C::EditorCloseGroup:
      close_group(all.active_group_id());
      return true;
    case C::EditorCloseOtherGroups:
      close_other_groups();
      return true;
    default:
      return false;
  }
}

void Workbench::record_command(CommandId id) {
  const std::optional<core::config::CommandUse> use =
      command_use_to_record(id, settings_.command_history, std::chrono::system_clock::now());
  if (!use) return;
  shared_.record_command(use->command, use->at);
  io_.run([shared = shared_] {
    if (core::Status saved = shared.save_command_history(); !saved) {
      core::log::warn(kExecuteTarget, "could not write the command history",
                      {core::log::field("error", saved.error())});
    }
  });
}

void Workbench::clear_command_history(Instant now) {
  shared_.clear_command_history();
  io_.run([shared = shared_] {
    if (core::Status saved = shared.save_command_history(); !saved) {
      core::log::warn(kExecuteTarget, "could not write the cleared command history",
                      {core::log::field("error", saved.error())});
    }
  });
  notify(notify::kInfo, std::string(kCommandHistoryCleared), now);
}

std::string Workbench::default_projects_folder() const {
  const std::optional<std::filesystem::path> folder = forms::default_projects_folder(
      shared_.recent_projects(), core::config::Environment::of_process());
  return folder ? core::workspace::path_text(*folder) : std::string();
}

}  // namespace vem::workbench::session
