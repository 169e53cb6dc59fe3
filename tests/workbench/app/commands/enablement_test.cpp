#include "workbench/app/commands/enablement.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "workbench/app/commands/command_info.h"

namespace vem::workbench {
namespace {

// Neighbouring parts that refuse with texts naming what they were asked.
class NamingChecks : public CommandChecks {
 public:
  std::optional<std::string> task_refusal(const std::string& task_id,
                                          TaskAction action) const override {
    ++task_calls;
    if (refuse_tasks) {
      return "task " + task_id + " action " + std::to_string(static_cast<int>(action));
    }
    return std::nullopt;
  }
  std::optional<std::string> android_refusal(CommandId command) const override {
    return "android " + std::string(info(command).id);
  }
  std::optional<std::string> share_refusal(ShareKind kind) const override {
    return "share " + std::to_string(static_cast<int>(kind));
  }
  std::optional<std::string> git_refusal(CommandId command) const override {
    return "git " + std::string(info(command).id);
  }
  std::optional<std::string> explorer_refusal(CommandId command) const override {
    return "explorer " + std::string(info(command).id);
  }

  bool refuse_tasks = true;
  mutable int task_calls = 0;
};

CommandFacts project_with_document() {
  CommandFacts facts;
  facts.project_open = true;
  facts.editor = EditorFacts{.group_count = 1,
                             .any_tab = true,
                             .active_group_tabs = 1,
                             .active_tab_valid = true,
                             .active_view = true};
  facts.document = DocumentFacts{};
  return facts;
}

struct Case {
  std::string_view label;
  CommandId command;
  std::function<void(CommandFacts&)> change;
  std::optional<std::string_view> reason;
};

TEST(Enablement, ReasonsPerPreconditionAndPerCommand) {
  using C = CommandId;
  const Case cases[] = {
      {"nothing open", C::WorkbenchRenameProject, [](CommandFacts& f) { f = {}; },
       "Open a project first."},
      {"always", C::WorkbenchNewProject, [](CommandFacts& f) { f = {}; }, std::nullopt},
      {"no document", C::EditorSave, [](CommandFacts& f) { f.document.reset(); },
       "Open a file in the editor first."},
      {"not editable", C::EditorRename, [](CommandFacts& f) { f.document->editable = false; },
       "Open a file in the editor first."},
      {"not editable, Document only", C::EditorFind,
       [](CommandFacts& f) { f.document->editable = false; }, std::nullopt},
      {"no tab", C::EditorSaveAll, [](CommandFacts& f) { f.editor.any_tab = false; },
       "No tab is open in the editor."},
      {"no repository", C::GitCommit, [](CommandFacts&) {},
       "The project is not in a Git repository."},
      {"github without project", C::GithubOpenIssues, [](CommandFacts& f) { f = {}; },
       "Open a project first."},
      {"github not signed in", C::GithubOpenIssues, [](CommandFacts&) {},
       "Needs a GitHub repository and gh signed in (see the GitHub tool window)."},
      {"issue shown", C::GithubOpenChecks,
       [](CommandFacts& f) { f.shown_pull = PullRequestFacts{.details_loaded = true}; },
       "Open a pull request first."},
      {"no terminal", C::TerminalRunHeldCommand, [](CommandFacts&) {}, "No terminal is active."},
      {"no explorer selection", C::ExplorerRename, [](CommandFacts&) {},
       "Select files or folders in the Project Explorer first."},
      {"closeGroup, one group with a tab", C::EditorCloseGroup, [](CommandFacts&) {}, std::nullopt},
      {"closeGroup, one empty group", C::EditorCloseGroup,
       [](CommandFacts& f) { f.editor.active_view = false; },
       "There is only one editor group, and it is empty."},
      {"restore, single maximized", C::EditorRestoreGroupLayout,
       [](CommandFacts& f) { f.editor.active_group_maximized = true; }, std::nullopt},
      {"restore, single", C::EditorRestoreGroupLayout, [](CommandFacts&) {},
       "There is only one editor group."},
      {"pin, active group empty", C::EditorPinTab,
       [](CommandFacts& f) { f.editor.active_tab_valid = false; },
       "The active tab is pinned already."},
      {"next tab with one tab", C::EditorNextTab, [](CommandFacts&) {},
       "Only one editor tab is open."},
      {"approve own", C::GithubApprovePullRequest,
       [](CommandFacts& f) {
         f.github_usable = true;
         f.shown_pull =
             PullRequestFacts{.is_pull_request = true, .details_loaded = true, .own = true};
       },
       "You cannot approve or reject your own pull request."},
      {"review own", C::GithubSubmitReview,
       [](CommandFacts& f) {
         f.github_usable = true;
         f.shown_pull =
             PullRequestFacts{.is_pull_request = true, .details_loaded = true, .own = true};
       },
       std::nullopt},
      {"merge without write", C::GithubMergePullRequest,
       [](CommandFacts& f) {
         f.github_usable = true;
         f.shown_pull = PullRequestFacts{.is_pull_request = true, .details_loaded = true};
       },
       "You cannot merge into this repository."},
      {"edit blocked", C::GithubEditPullRequest,
       [](CommandFacts& f) {
         f.github_usable = true;
         f.shown_pull = PullRequestFacts{.is_pull_request = true,
                                         .details_loaded = true,
                                         .closed_or_merged = true,
                                         .edit_blocked = true};
       },
       "The account may not edit this pull request."},
      {"checkout without repository", C::GithubCheckoutPullRequest,
       [](CommandFacts& f) { f.github_usable = true; }, "The project is not in a Git repository."},
      {"create pull on detached head", C::GithubCreatePullRequest,
       [](CommandFacts& f) {
         f.github_usable = true;
         f.repository = true;
         f.detached_head = true;
       },
       "HEAD is detached: there is no branch to propose."},
      {"endpoint on", C::AgentsEnableExternalAccess,
       [](CommandFacts& f) { f.external_access_on = true; }, "External agent access is on"},
      {"endpoint off", C::AgentsDisableExternalAccess, [](CommandFacts&) {},
       "External agent access is off"},
      {"no selected task", C::AgentsCancelTask, [](CommandFacts&) {},
       "Select a task in the Tasks view first."},
      {"task refused", C::AgentsCloseTask, [](CommandFacts& f) { f.selected_task = "t7"; },
       "task t7 action 11"},
      {"run.debug", C::RunDebug, [](CommandFacts&) {}, std::nullopt},
      {"run.stop", C::RunStop, [](CommandFacts&) {},
       "The selected run configuration is not running."},
      {"duplicate in open editor", C::RunDuplicateConfiguration,
       [](CommandFacts& f) {
         f.run_config_selected = true;
         f.run_editor_open = true;
       },
       "Select a run configuration first."},
      {"debug not suspended", C::DebugStepOver, [](CommandFacts& f) { f.debugging = true; },
       "The program being debugged is not suspended."},
      {"pause while suspended", C::DebugPause,
       [](CommandFacts& f) {
         f.debugging = true;
         f.debug_suspended = true;
       },
       "No program being debugged is running."},
      {"android", C::LogcatFocusFilter, [](CommandFacts&) {}, "android logcat.focusFilter"},
      {"send kind", C::ClaudeSendLogcatRecent, [](CommandFacts&) {}, "share 7"},
      {"git range start", C::GitStage, [](CommandFacts& f) { f.repository = true; },
       "git git.stage"},
      {"git range end", C::GitOpenConflicts, [](CommandFacts& f) { f.repository = true; },
       "git git.openConflicts"},
      {"push on detached head", C::GitPush,
       [](CommandFacts& f) {
         f.repository = true;
         f.detached_head = true;
       },
       "HEAD is detached: there is no branch to push."},
      {"explorer always", C::ExplorerShowHidden, [](CommandFacts&) {},
       "explorer explorer.showHidden"},
      {"explorer precondition first", C::ExplorerNewFile, [](CommandFacts& f) { f = {}; },
       "Open a project first."},
      {"unsaved file", C::FileReopenWithEncoding,
       [](CommandFacts& f) { f.document->unchanged = false; }, "The file has unsaved changes."},
      {"history empty", C::WorkbenchClearCommandHistory, [](CommandFacts&) {},
       "The command history is empty."},
      {"ide on", C::ClaudeEnableIdeIntegration,
       [](CommandFacts& f) { f.ide_integration_on = true; },
       "Claude IDE integration is on already."},
      {"search refresh", C::SearchRefresh, [](CommandFacts&) {},
       "Type what to search for in the Search tool window first."},
      {"terminal not started", C::TerminalApplyEnvironmentProfile,
       [](CommandFacts& f) { f.active_terminal = TerminalFacts{}; },
       "The terminal has not started yet."},
      {"breakpoint needs project file", C::DebugToggleBreakpoint, [](CommandFacts&) {},
       std::nullopt},
  };
  NamingChecks checks;
  for (const Case& c : cases) {
    CommandFacts facts = project_with_document();
    c.change(facts);
    const auto reason = command_state(c.command, facts, checks);
    if (c.reason) {
      EXPECT_EQ(reason, std::string(*c.reason)) << c.label;
    } else {
      EXPECT_EQ(reason, std::nullopt) << c.label;
    }
  }
}

TEST(Enablement, AnUnavailableCommandGivesItsOwnReasonWhateverTheFacts) {
  const Requires retired = Requires::unavailable("This command was retired.");
  EXPECT_EQ(precondition_state(retired, project_with_document()), "This command was retired.");
  EXPECT_EQ(precondition_state(Requires::Always, CommandFacts{}), std::nullopt);
  CommandFacts selection_only;
  selection_only.explorer_selection = true;
  EXPECT_EQ(precondition_state(Requires::ExplorerSelection, selection_only),
            "Select files or folders in the Project Explorer first.");
}

TEST(Enablement, TheLifecycleIsAskedOnlyWithASelectedTask) {
  NamingChecks checks;
  checks.refuse_tasks = false;
  CommandFacts facts = project_with_document();
  facts.repository = true;
  EXPECT_TRUE(command_state(CommandId::AgentsMergeTask, facts, checks));
  EXPECT_EQ(checks.task_calls, 0);
  facts.selected_task = "t1";
  EXPECT_EQ(command_state(CommandId::AgentsMergeTask, facts, checks), std::nullopt);
  EXPECT_EQ(checks.task_calls, 1);
}

TEST(Enablement, EveryCommandGetsAnAnswerWithNothingOpen) {
  NamingChecks checks;
  const CommandFacts nothing;
  for (const CommandInfo& row : kCommands) {
    const auto reason = command_state(row.command, nothing, checks);
    if (reason) {
      EXPECT_FALSE(reason->empty()) << row.id;
    }
  }
  EXPECT_EQ(task_action_of(CommandId::AgentsRemoveWorktree), TaskAction::RemoveWorktree);
  EXPECT_EQ(share_kind_of(CommandId::ClaudeSendSelection), ShareKind::Selection);
  EXPECT_EQ(share_kind_of(CommandId::ClaudeShowSharedContext), std::nullopt);
}

}  // namespace
}  // namespace vem::workbench
