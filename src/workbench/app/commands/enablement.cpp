#include "workbench/app/commands/enablement.h"

#include <string_view>

#include "workbench/app/commands/command_info.h"

namespace vem::workbench {
namespace {

using C = CommandId;
using Reason = std::optional<std::string>;

Reason because(std::string_view text) {
  return std::string(text);
}

constexpr std::string_view kOpenProject = "Open a project first.";
constexpr std::string_view kOpenFile = "Open a file in the editor first.";
constexpr std::string_view kNotInRepository = "The project is not in a Git repository.";
constexpr std::string_view kActiveGroupEmpty = "The active editor group has no tab.";
constexpr std::string_view kOneGroup = "There is only one editor group.";
constexpr std::string_view kSelectConfiguration = "Select a run configuration first.";
constexpr std::string_view kOpenPullStillOpen = "Open a pull request that is still open first.";

bool in_rows(C command, C first, C last) {
  return command >= first && command <= last;
}

}  // namespace

std::optional<std::string> precondition_state(const Requires& precondition,
                                              const CommandFacts& facts) {
  switch (precondition.kind) {
    case RequiresKind::Always:
      return std::nullopt;
    case RequiresKind::Project:
      return facts.project_open ? Reason() : because(kOpenProject);
    case RequiresKind::Document:
      return facts.document ? Reason() : because(kOpenFile);
    case RequiresKind::ProjectDocument:
      return facts.document && facts.document->editable ? Reason() : because(kOpenFile);
    case RequiresKind::AnyTab:
      return facts.editor.any_tab ? Reason() : because("No tab is open in the editor.");
    case RequiresKind::Repository:
      return facts.repository ? Reason() : because(kNotInRepository);
    case RequiresKind::GitHub:
      if (!facts.project_open) {
        return because(kOpenProject);
      }
      return facts.github_usable
                 ? Reason()
                 : because(
                       "Needs a GitHub repository and gh signed in (see the GitHub tool window).");
    case RequiresKind::PullRequest:
      return facts.shown_pull && facts.shown_pull->is_pull_request &&
                     facts.shown_pull->details_loaded
                 ? Reason()
                 : because("Open a pull request first.");
    case RequiresKind::Terminal:
      return facts.active_terminal ? Reason() : because("No terminal is active.");
    case RequiresKind::ExplorerSelection:
      return facts.project_open && facts.explorer_selection
                 ? Reason()
                 : because("Select files or folders in the Project Explorer first.");
    case RequiresKind::Unavailable:
      return std::string(precondition.reason);
  }
  return std::nullopt;
}

namespace {

// A pull request that is shown, loaded and still open; `idle` also asks that
// nothing is loading or changing it.
bool open_pull(const CommandFacts& facts, bool idle) {
  const auto& pull = facts.shown_pull;
  return pull && pull->is_pull_request && pull->details_loaded && !pull->closed_or_merged &&
         !(idle && pull->busy);
}

Reason editor_condition(C command, const CommandFacts& facts) {
  const EditorFacts& editor = facts.editor;
  switch (command) {
    case C::EditorClose:
      return editor.active_view ? Reason() : because(kActiveGroupEmpty);
    case C::EditorNextTab:
    case C::EditorPrevTab:
      return editor.active_group_tabs >= 2 ? Reason() : because("Only one editor tab is open.");
    case C::EditorSplitRight:
    case C::EditorSplitLeft:
    case C::EditorSplitDown:
    case C::EditorSplitUp:
    case C::EditorMoveToNextGroup:
    case C::EditorMoveToPreviousGroup:
    case C::EditorCloseOthers:
    case C::EditorCloseToTheRight:
    case C::EditorCloseAll:
      return editor.active_tab_valid ? Reason() : because(kActiveGroupEmpty);
    case C::EditorFocusNextGroup:
    case C::EditorFocusPreviousGroup:
    case C::EditorMaximizeGroup:
    case C::EditorCloseOtherGroups:
      return editor.group_count >= 2 ? Reason() : because(kOneGroup);
    case C::EditorRestoreGroupLayout:
      return editor.group_count >= 2 || (editor.group_count == 1 && editor.active_group_maximized)
                 ? Reason()
                 : because(kOneGroup);
    case C::EditorCloseGroup:
      return editor.group_count >= 2 || editor.active_view
                 ? Reason()
                 : because("There is only one editor group, and it is empty.");
    case C::EditorPinTab:
      return editor.active_tab_valid && !editor.active_tab_pinned
                 ? Reason()
                 : because("The active tab is pinned already.");
    case C::EditorUnpinTab:
      return editor.active_tab_valid && editor.active_tab_pinned
                 ? Reason()
                 : because("The active tab is not pinned.");
    case C::EditorReopenClosedTab:
      return editor.has_closed_tabs ? Reason() : because("No tab was closed.");
    default:
      return std::nullopt;
  }
}

Reason github_condition(C command, const CommandFacts& facts) {
  switch (command) {
    case C::GithubCreatePullRequest:
      return facts.repository && !facts.detached_head
                 ? Reason()
                 : because("HEAD is detached: there is no branch to propose.");
    case C::GithubOpenCurrentBranchPullRequest:
      return facts.branch_pulls_found ? Reason()
                                      : because("The current branch has no pull request.");
    case C::GithubCheckoutPullRequest:
      if (!facts.repository) {
        return because(kNotInRepository);
      }
      return open_pull(facts, false) ? Reason() : because(kOpenPullStillOpen);
    case C::GithubSubmitReview:
      return open_pull(facts, true) ? Reason() : because(kOpenPullStillOpen);
    case C::GithubApprovePullRequest:
    case C::GithubRequestChanges:
      if (!open_pull(facts, true)) {
        return because(kOpenPullStillOpen);
      }
      return facts.shown_pull->own ? because("You cannot approve or reject your own pull request.")
                                   : Reason();
    case C::GithubMergePullRequest:
      if (!open_pull(facts, true)) {
        return because(kOpenPullStillOpen);
      }
      return facts.shown_pull->can_write ? Reason()
                                         : because("You cannot merge into this repository.");
    case C::GithubEditPullRequest: {
      const auto& pull = facts.shown_pull;
      if (!pull || !pull->is_pull_request || pull->busy || !pull->details_loaded) {
        return because("Open a pull request first.");
      }
      return pull->edit_blocked ? because("The account may not edit this pull request.") : Reason();
    }
    default:
      return std::nullopt;
  }
}

Reason own_condition(C command, const CommandFacts& facts, const CommandChecks& checks) {
  const CommandInfo& row = info(command);
  if (row.category == Category::Android) {
    return checks.android_refusal(command);
  }
  if (row.category == Category::Explorer) {
    return checks.explorer_refusal(command);
  }
  if (in_rows(command, C::GitStage, C::GitOpenConflicts)) {
    return checks.git_refusal(command);
  }
  if (const auto kind = share_kind_of(command)) {
    return checks.share_refusal(*kind);
  }
  if (const auto action = task_action_of(command)) {
    if (!facts.selected_task) {
      return because("Select a task in the Tasks view first.");
    }
    return checks.task_refusal(*facts.selected_task, *action);
  }
  if (auto reason = editor_condition(command, facts)) {
    return reason;
  }
  if (auto reason = github_condition(command, facts)) {
    return reason;
  }
  const auto& terminal = facts.active_terminal;
  const auto& document = facts.document;
  switch (command) {
    case C::NavigationBack:
      return facts.can_go_back ? Reason() : because("There is no earlier place to go back to.");
    case C::NavigationForward:
      return facts.can_go_forward ? Reason() : because("There is no place to go forward to.");
    case C::NavigationLastEditLocation:
      return facts.has_last_edit ? Reason() : because("No text was changed yet.");
    case C::GitNextChange:
    case C::GitPrevChange:
      return document && document->has_change_marks
                 ? Reason()
                 : because("The file has no changes since the last commit.");
    case C::GitRevertChange:
      return facts.change_at_cursor ? Reason() : because("The cursor is not on a changed line.");
    case C::BookmarksNext:
    case C::BookmarksPrevious:
    case C::BookmarksShow:
    case C::BookmarksClear:
      return facts.has_bookmarks ? Reason() : because("There are no bookmarks.");
    case C::FoldUnfoldAll:
      return document && document->has_folded_regions ? Reason() : because("Nothing is folded.");
    case C::FileReopenWithEncoding:
      return document && document->unchanged ? Reason() : because("The file has unsaved changes.");
    case C::SearchCancel:
      return facts.search_running ? Reason() : because("No search is running.");
    case C::SearchRefresh:
      return facts.search_query_present
                 ? Reason()
                 : because("Type what to search for in the Search tool window first.");
    case C::SearchClearRecentFiles:
      return facts.has_recent_files ? Reason() : because("No files were opened recently.");
    case C::SearchExpandAll:
    case C::SearchCollapseAll:
      return facts.search_has_results ? Reason() : because("There are no search results.");
    case C::SearchUndoReplace:
      return facts.replace_undo_has_changes
                 ? Reason()
                 : because("Replace in Files has not changed anything that can be undone.");
    case C::EditorHistoryForSelection:
    case C::GitCompareWithHead:
    case C::GitShowFileHistory:
      return facts.repository ? Reason() : because(kNotInRepository);
    case C::TerminalRunHeldCommand:
    case C::TerminalDiscardHeldCommand:
      return terminal && terminal->holds_command
                 ? Reason()
                 : because("No command waits in the active terminal.");
    case C::TerminalApplyEnvironmentProfile:
    case C::TerminalRestartWithEnvironmentProfile:
      return terminal && terminal->started ? Reason()
                                           : because("The terminal has not started yet.");
    case C::TerminalClearEnvironmentProfile:
      return terminal && terminal->running && terminal->has_profile
                 ? Reason()
                 : because("The active terminal has no environment profile.");
    case C::RunStop:
      return facts.run_stoppable ? Reason()
                                 : because("The selected run configuration is not running.");
    case C::RunRestart:
      return facts.run_config_selected ? Reason() : because(kSelectConfiguration);
    case C::RunDuplicateConfiguration: {
      const bool chosen =
          facts.run_editor_open ? facts.run_editor_row_valid : facts.run_config_selected;
      return chosen ? Reason() : because(kSelectConfiguration);
    }
    case C::RunShowToolWindow:
      return facts.captured_run ? Reason() : because("Nothing was run with captured output yet.");
    case C::RunClearHistory:
      return facts.has_recent_runs ? Reason() : because("No configuration was run recently.");
    case C::BuildCancel:
      return facts.build_running ? Reason() : because("No build is running.");
    case C::TestsCancelDiscovery:
      return facts.discovery_running ? Reason() : because("No test discovery is running.");
    case C::TestsRunSelected:
      return facts.selected_test_in_catalog ? Reason()
                                            : because("Select a test in the Tests tool window.");
    case C::TestsRerunLast:
      return facts.test_was_run ? Reason() : because("No test was run yet.");
    case C::TestsGoToFailure:
      return facts.selected_test_failure_in_project
                 ? Reason()
                 : because("The selected test has no failure in a file of the project.");
    case C::DebugToggleBreakpoint:
      return document && document->editable
                 ? Reason()
                 : because("Open a file of the project to set a breakpoint.");
    case C::DebugRemoveAllBreakpoints:
      return facts.has_breakpoints ? Reason() : because("There are no breakpoints.");
    case C::DebugResume:
    case C::DebugStepOver:
    case C::DebugStepInto:
    case C::DebugStepOut:
      return facts.debugging && facts.debug_suspended
                 ? Reason()
                 : because("The program being debugged is not suspended.");
    case C::DebugPause:
      return facts.debugging && facts.debug_running
                 ? Reason()
                 : because("No program being debugged is running.");
    case C::AgentsEnableExternalAccess:
      return facts.external_access_on ? because("External agent access is on") : Reason();
    case C::AgentsDisableExternalAccess:
      return facts.external_access_on ? Reason() : because("External agent access is off");
    case C::ClaudeClearSharedContext:
      return facts.shared_with_claude
                 ? Reason()
                 : because("Nothing was sent to a Claude session of this window.");
    case C::ClaudeEnableIdeIntegration:
      return facts.ide_integration_on ? because("Claude IDE integration is on already.") : Reason();
    case C::ClaudeDisableIdeIntegration:
      return facts.ide_integration_on ? Reason()
                                      : because("Claude IDE integration is off already.");
    case C::WorkbenchClearCommandHistory:
      return facts.has_command_history ? Reason() : because("The command history is empty.");
    case C::GitPush:
      return facts.detached_head ? because("HEAD is detached: there is no branch to push.")
                                 : Reason();
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<TaskAction> task_action_of(CommandId command) {
  switch (command) {
    case C::AgentsStartTask:
      return TaskAction::Start;
    case C::AgentsCancelTask:
      return TaskAction::Cancel;
    case C::AgentsRetryTask:
      return TaskAction::Retry;
    case C::AgentsOpenWorktree:
      return TaskAction::OpenWorktree;
    case C::AgentsReviewChanges:
      return TaskAction::ReviewChanges;
    case C::AgentsCommitTask:
      return TaskAction::Commit;
    case C::AgentsMergeTask:
      return TaskAction::Merge;
    case C::AgentsRejectTask:
      return TaskAction::Reject;
    case C::AgentsRemoveWorktree:
      return TaskAction::RemoveWorktree;
    case C::AgentsCloseTask:
      return TaskAction::Close;
    default:
      return std::nullopt;
  }
}

std::optional<ShareKind> share_kind_of(CommandId command) {
  switch (command) {
    case C::ClaudeSendSelection:
      return ShareKind::Selection;
    case C::ClaudeSendCurrentFile:
      return ShareKind::CurrentFile;
    case C::ClaudeSendDiagnostics:
      return ShareKind::Diagnostics;
    case C::ClaudeSendSelectedFile:
      return ShareKind::SelectedFile;
    case C::ClaudeSendGitDiff:
      return ShareKind::GitDiff;
    case C::ClaudeSendTerminalSelection:
      return ShareKind::TerminalSelection;
    case C::ClaudeSendLogcatSelection:
      return ShareKind::LogcatSelection;
    case C::ClaudeSendLogcatRecent:
      return ShareKind::LogcatRecent;
    case C::ClaudeSendLogcatCrash:
      return ShareKind::LogcatCrash;
    default:
      return std::nullopt;
  }
}

std::optional<std::string> command_state(CommandId command, const CommandFacts& facts,
                                         const CommandChecks& checks) {
  if (auto reason = precondition_state(info(command).precondition, facts)) {
    return reason;
  }
  return own_condition(command, facts, checks);
}

}  // namespace vem::workbench
