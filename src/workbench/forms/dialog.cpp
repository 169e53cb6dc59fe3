#include "workbench/forms/dialog.h"

#include <fmt/format.h>

#include "core/run/model/visible.h"
#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"

namespace vem::workbench::forms {
namespace {

using core::run::model::visible;

DialogButton cancel() {
  return DialogButton{"Cancel", Answer::Cancel, ButtonStyle::Plain};
}

DialogButton confirm(std::string label, ButtonStyle style) {
  return DialogButton{std::move(label), Answer::Confirm, style};
}

Dialog confirmation(std::string title, std::string message, std::string label, ButtonStyle style) {
  return Dialog{std::move(title), std::move(message), {confirm(std::move(label), style), cancel()}};
}

bool has_white_space(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const core::unicode::DecodedScalar decoded = core::unicode::decode_utf8(text, at);
    if (core::unicode::is_white_space(decoded.scalar)) return true;
    at += decoded.length;
  }
  return false;
}

std::string joined(std::span<const std::string> items, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i];
  }
  return out;
}

std::string_view share_kind_name(ShareKind kind) {
  switch (kind) {
    case ShareKind::Selection:
      return "selection";
    case ShareKind::File:
      return "file";
    case ShareKind::Diagnostics:
      return "diagnostics";
    case ShareKind::GitDiff:
      return "git diff";
    case ShareKind::TerminalSelection:
      return "terminal selection";
    case ShareKind::LogcatEntries:
      return "logcat entries";
  }
  return "selection";
}

std::size_t line_count(std::string_view text) {
  std::size_t lines = 0;
  for (const char c : text) {
    if (c == '\n') ++lines;
  }
  if (!text.empty() && text.back() != '\n') ++lines;
  return lines;
}

std::string size_text(std::size_t bytes) {
  if (bytes < 1024) return fmt::format("{} bytes", bytes);
  return fmt::format("{:.1f} KiB", static_cast<double>(bytes) / 1024.0);
}

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
  if (count == 1) return fmt::format("1 {}", one);
  return fmt::format("{} {}", count, many);
}

}  // namespace

std::optional<Answer> Dialog::enter_answer() const {
  for (const DialogButton& button : buttons) {
    if (button.style == ButtonStyle::Primary) return button.answer;
  }
  return std::nullopt;
}

std::string still_running(std::size_t sessions, std::size_t runs) {
  std::vector<std::string> phrases;
  if (sessions > 0) {
    phrases.push_back(counted(sessions, "Claude Code session", "Claude Code sessions"));
  }
  if (runs > 0) phrases.push_back(counted(runs, "run configuration", "run configurations"));
  const std::string subject = phrases.empty() ? std::string("Nothing") : joined(phrases, " and ");
  const std::string_view verb = sessions + runs == 1 ? "is" : "are";
  return fmt::format("{} {} still running and will be {}.", subject, verb, "terminated");
}

std::string shown_command_line(std::span<const std::string> words) {
  std::vector<std::string> shown;
  shown.reserve(words.size());
  for (const std::string& word : words) {
    std::string safe = visible(word);
    // An empty word would vanish between the blanks; quoted, it is seen.
    if (safe.empty() || has_white_space(safe)) safe = fmt::format("“{}”", safe);
    shown.push_back(std::move(safe));
  }
  return joined(shown, " ");
}

Dialog Dialog::open_where(std::string_view path) {
  return Dialog{"Open Project",
                fmt::format("Open \"{}\" in this window or in a new window?", path),
                {DialogButton{"New Window", Answer::NewWindow, ButtonStyle::Primary},
                 DialogButton{"This Window", Answer::ThisWindow, ButtonStyle::Plain}, cancel()}};
}

Dialog Dialog::approve_run(std::string_view name, std::span<const std::string> lines,
                           bool from_repository) {
  std::string message;
  if (from_repository) {
    message +=
        "This comes from the project's repository: whoever can change the repository chose what "
        "it runs. ";
  }
  message += "Running it starts:\n";
  for (const std::string& line : lines) {
    message += "\n• ";
    message += visible(line);
  }
  message += "\n\nYou are asked again if it changes.";
  return confirmation(fmt::format("Run “{}”?", visible(name)), std::move(message), "Run",
                      ButtonStyle::Plain);
}

Dialog Dialog::push_branch(std::string_view branch, std::optional<std::string_view> remote,
                           std::uint64_t ahead) {
  std::string message;
  if (!remote) {
    message = fmt::format(
        "\"{}\" tracks no remote branch. Push it to a new branch of the same name, which it then "
        "tracks?",
        branch);
  } else if (ahead == 0) {
    message = fmt::format("Push \"{}\" to {}?", branch, *remote);
  } else if (ahead == 1) {
    message = fmt::format("Push 1 commit of \"{}\" to {}?", branch, *remote);
  } else {
    message = fmt::format("Push {} commits of \"{}\" to {}?", ahead, branch, *remote);
  }
  return confirmation("Push", std::move(message), "Push", ButtonStyle::Primary);
}

Dialog Dialog::use_profile(std::string_view profile, bool production, bool for_claude,
                           bool has_secrets) {
  std::string message;
  if (production) message += fmt::format("“{}” is a PRODUCTION environment. ", profile);
  if (for_claude) {
    message += "Claude Code and every command it runs will get these variables";
    message += has_secrets ? ", including the profile's secret values. " : ". ";
  } else {
    message += "The terminal and every program started in it will get these variables. ";
  }
  message += "Continue only if that is intended.";
  return production
             ? confirmation(fmt::format("Use environment profile “{}”?", profile),
                            std::move(message), "Use Production Profile", ButtonStyle::Destructive)
             : confirmation(fmt::format("Use environment profile “{}”?", profile),
                            std::move(message), "Use Profile", ButtonStyle::Plain);
}

Dialog Dialog::cannot_apply(std::string_view terminal, std::optional<std::string_view> profile,
                            std::string_view reason) {
  const std::string subject = profile ? fmt::format("“{}” cannot be applied to", *profile)
                                      : std::string("The profile cannot be cleared from");
  return Dialog{
      "Cannot change the running terminal",
      fmt::format("{} “{}” safely: {} You can restart the terminal (what runs in it ends) or open "
                  "a new one.",
                  subject, terminal, reason),
      {DialogButton{"New Terminal", Answer::NewTerminal, ButtonStyle::Primary},
       DialogButton{"Restart Terminal", Answer::Restart, ButtonStyle::Destructive}, cancel()}};
}

Dialog Dialog::delete_branch(std::string_view name, bool on_remote) {
  std::string message =
      on_remote
          ? fmt::format(
                "\"{}\" is deleted on its remote, for everyone who uses it. Local branches stay.",
                name)
          : fmt::format(
                "\"{}\" is not fully merged: its commits are in no other branch once it is "
                "deleted.",
                name);
  return confirmation(fmt::format("Delete {}?", name), std::move(message), "Delete",
                      ButtonStyle::Destructive);
}

Dialog Dialog::delete_profile(std::string_view name, std::size_t secret_count) {
  const std::string secrets =
      secret_count > 0
          ? fmt::format(
                " Its {} secret value(s) are removed from the credential store when you "
                "save.",
                secret_count)
          : std::string();
  return confirmation(fmt::format("Delete “{}”?", name),
                      fmt::format("Terminals running with it keep their environment.{}", secrets),
                      "Delete", ButtonStyle::Destructive);
}

Dialog Dialog::export_secrets(std::string_view name, std::size_t count) {
  return confirmation("Export secret values?",
                      fmt::format("The .env file will contain {} secret value(s) of “{}” in plain "
                                  "text. Anyone who can read the file can read them.",
                                  count, name),
                      "Export with Secrets", ButtonStyle::Destructive);
}

Dialog Dialog::send_to_claude(std::string_view session, const Share& share) {
  const std::size_t lines = line_count(share.text);
  const std::string entries =
      share.entries >= 2 ? fmt::format(", {} entries", share.entries) : std::string();
  std::vector<std::string> parts{
      fmt::format("To: Claude session “{}”", session), fmt::format("From: {}", share.source),
      fmt::format("What: {} ({} line{}, {}{})", share_kind_name(share.kind), lines,
                  lines == 1 ? "" : "s", size_text(share.text.size()), entries)};
  if (share.unsaved) parts.emplace_back("Includes text that is not saved to disk.");
  if (share.cut) parts.emplace_back("Cut to the size limit of the settings.");
  if (share.kind == ShareKind::TerminalSelection || share.kind == ShareKind::LogcatEntries) {
    parts.push_back(fmt::format(
        "This is {}: it may hold passwords, tokens, personal data or internal addresses. The IDE "
        "does not find or remove them.",
        share.kind == ShareKind::TerminalSelection ? "terminal output" : "device logs"));
  }
  parts.emplace_back(
      "Claude Code may send what it reads to the model provider it is configured with.");
  return confirmation("Send to Claude", joined(parts, "\n"), "Send", ButtonStyle::Primary);
}

Dialog Dialog::authorize_debug(std::string_view project, std::string_view adapter,
                               std::span<const std::string> command) {
  std::string message = fmt::format(
      "Debugging starts the debug adapter of your settings for {}:\n\n{}\n\n"
      "The adapter launches the configuration's program and can read and change its memory. It "
      "may also load what the program and its folder offer it (debugging scripts, symbols). Allow "
      "it only for a project you trust.\n\n"
      "You are not asked again until the project closes in this window.",
      project, shown_command_line(command));
  return confirmation(fmt::format("Debug {} with {}?", project, adapter), std::move(message),
                      "Allow", ButtonStyle::Plain);
}

Dialog Dialog::authorize_tests(std::string_view project, std::optional<std::string_view> profile,
                               bool asks_each_time, bool vitest) {
  std::string message =
      vitest ? fmt::format(
                   "Discovering and running the tests of {} runs its code with the project's own "
                   "Vitest (node_modules/vitest, started with node): its configuration and "
                   "plugins, each test file (imported to list its tests) and the tests "
                   "themselves. Allow it only for a project you trust.",
                   project)
             : fmt::format(
                   "Discovering and running the tests of {} builds and runs its code with Cargo: "
                   "build scripts, procedural macros, each test program (to list its tests) and "
                   "the tests themselves. Allow it only for a project you trust.",
                   project);
  if (profile) message += fmt::format("\n\nThe environment profile “{}” is used.", *profile);
  message += asks_each_time
                 ? "\n\nThe profile asks before each use: each discovery asks again."
                 : "\n\nYou are not asked again until the project closes in this window.";
  return confirmation(vitest ? fmt::format("Run the tests of {}?", project)
                             : fmt::format("Build and run the tests of {}?", project),
                      std::move(message), "Allow", ButtonStyle::Plain);
}

Dialog Dialog::quit_with_agents(std::size_t sessions, std::size_t runs) {
  return confirmation("Quit vemi?", still_running(sessions, runs), "Quit",
                      ButtonStyle::Destructive);
}

Dialog Dialog::restart_terminal(std::string_view name, std::optional<std::string_view> profile,
                                bool is_claude) {
  const std::string with =
      profile ? fmt::format("with “{}”", *profile) : std::string("without an environment profile");
  std::string message =
      is_claude
          ? fmt::format(
                "“{}” is ended and resumed {} in a new Claude Code process. Work it is doing "
                "right now is interrupted; the conversation is kept.",
                name, with)
          : fmt::format(
                "“{}” is ended and started again {}. Programs running in it are terminated and "
                "its shell history and variables are lost.",
                name, with);
  return confirmation("Restart terminal?", std::move(message), "Restart", ButtonStyle::Destructive);
}

Dialog Dialog::run_with_profile(std::string_view configuration, std::string_view profile,
                                bool production, bool has_secrets) {
  std::string message;
  if (production) message += fmt::format("“{}” is a PRODUCTION environment. ", profile);
  message += fmt::format("“{}” and every program it starts will get its variables",
                         visible(configuration));
  message += has_secrets ? ", including its secret values. " : ". ";
  message += "Continue only if that is intended.";
  return production ? confirmation(fmt::format("Run with “{}”?", profile), std::move(message),
                                   "Run with Production Profile", ButtonStyle::Destructive)
                    : confirmation(fmt::format("Run with “{}”?", profile), std::move(message),
                                   "Run", ButtonStyle::Plain);
}

Dialog Dialog::clear_run_history(std::string_view project, std::size_t count) {
  return confirmation(
      "Clear the Run Anything history?",
      fmt::format("The {} command line(s) Run Anything kept for {} are removed from its list. "
                  "Your shell's own history is not changed.",
                  count, project),
      "Clear", ButtonStyle::Destructive);
}

Dialog Dialog::close_with_agents(std::size_t sessions, std::size_t runs) {
  std::string message = still_running(sessions, runs);
  if (sessions > 0)
    message += " Claude Code sessions are resumed when the project is opened again.";
  return confirmation(sessions > 0 ? "End Claude Code sessions?" : "Stop running configurations?",
                      std::move(message), "Close Project", ButtonStyle::Destructive);
}

Dialog Dialog::end_agent_session(std::string_view name) {
  return confirmation("End Claude Code session?",
                      fmt::format("\"{}\" is still running. Closing the tab terminates it. The "
                                  "conversation is kept by Claude Code and can be resumed later.",
                                  name),
                      "Terminate", ButtonStyle::Destructive);
}

Dialog Dialog::no_claude_session(std::string_view project) {
  return confirmation("No Claude session",
                      fmt::format("No Claude Code session is running in {}. Start one? What you "
                                  "chose to send is given to it once it has started.",
                                  project),
                      "Start Claude Session", ButtonStyle::Primary);
}

Dialog Dialog::stop_run_and_close(std::string_view name) {
  return confirmation(fmt::format("Stop “{}”?", name),
                      "It is still running. Closing its tab stops it.", "Stop and Close",
                      ButtonStyle::Destructive);
}

Dialog Dialog::refactoring_preview(std::string title, std::string message) {
  return confirmation(std::move(title), std::move(message), "Apply", ButtonStyle::Primary);
}

Dialog Dialog::run_already_running(std::string_view name, std::size_t count) {
  const std::string state = count == 1 ? std::string("is already running")
                                       : fmt::format("is already running ({} instances)", count);
  return Dialog{fmt::format("“{}” {}", name, state),
                "Stop it and run it again? It is started again once it has ended. To let "
                "instances run side by side, set the configuration to allow several.",
                {DialogButton{"Stop and Rerun", Answer::Restart, ButtonStyle::Primary}, cancel()}};
}

Dialog Dialog::open_repository_root(std::string_view folder, std::string_view root) {
  return Dialog{
      "Open Project",
      fmt::format("\"{}\" is inside the Git repository \"{}\". Open the repository as the project?",
                  folder, root),
      {DialogButton{"Open Repository", Answer::OpenRepository, ButtonStyle::Primary},
       DialogButton{"Open Folder", Answer::OpenFolder, ButtonStyle::Plain}, cancel()}};
}

Dialog Dialog::trust_language_tools(std::string_view project, std::span<const std::string> tools) {
  return Dialog{fmt::format("Run language tools for {}?", project),
                fmt::format("{} would be started for this project. Language servers and "
                            "formatters run code that the project controls: build scripts, "
                            "plugins, its own copies of the tools. Allow it only for a project "
                            "you trust. The answer is remembered for this project.",
                            joined(tools, ", ")),
                {confirm("Allow", ButtonStyle::Plain),
                 DialogButton{"Not Now", Answer::Cancel, ButtonStyle::Plain}}};
}

Dialog Dialog::run_after_typed_input(std::string_view command) {
  return Dialog{
      "Type the command after what is in the terminal?",
      fmt::format("Something was typed in this terminal, and vemi cannot tell whether its input "
                  "line is empty or what is reading there. The command would be typed after "
                  "whatever is there and run together with it:\n\n{}\n\nA new terminal runs the "
                  "command alone.",
                  visible(command)),
      {DialogButton{"Run in a New Terminal", Answer::NewTerminal, ButtonStyle::Primary},
       confirm("Type It Here Anyway", ButtonStyle::Plain), cancel()}};
}

Dialog Dialog::discard_profile_changes() {
  return Dialog{"Discard profile changes?",
                "The environment profiles have changes that are not saved.",
                {DialogButton{"Discard Changes", Answer::Discard, ButtonStyle::Destructive},
                 DialogButton{"Keep Editing", Answer::Cancel, ButtonStyle::Plain}}};
}

Dialog Dialog::discard_run_config_changes() {
  return Dialog{"Discard changes?",
                "The run configurations have changes that are not saved.",
                {DialogButton{"Discard", Answer::Discard, ButtonStyle::Destructive},
                 DialogButton{"Keep Editing", Answer::Cancel, ButtonStyle::Plain}}};
}

Dialog Dialog::unsaved(std::span<const std::string> names, std::string_view save_label) {
  std::string message = names.size() == 1 ? fmt::format("{} has unsaved changes.", names.front())
                                          : fmt::format("{} files have unsaved changes: {}",
                                                        names.size(), joined(names, ", "));
  return Dialog{
      "Unsaved changes",
      std::move(message),
      {DialogButton{std::string(save_label), Answer::Save, ButtonStyle::Primary},
       DialogButton{"Discard Changes", Answer::Discard, ButtonStyle::Destructive}, cancel()}};
}

Dialog Dialog::git_confirm(std::string title, std::string message, std::string_view confirm_label,
                           bool destructive) {
  return confirmation(std::move(title), std::move(message), std::string(confirm_label),
                      destructive ? ButtonStyle::Destructive : ButtonStyle::Plain);
}

}  // namespace vem::workbench::forms
