#pragma once

// A window's modal question: a title, a message and a row of buttons, each
// carrying the answer it gives. Every question the workbench asks is built by
// one constructor below, so all wording lives here. The caller stores the
// built dialog beside the continuation that says what agreeing does; the
// window shell draws it and Enter presses the first primary button, Escape
// answers Cancel. Constructors have no side effects.
//
// Texts that a repository, a configuration or a terminal controls (run
// configuration lines, debug adapter commands, a held terminal command) are
// shown through the visible-text rule, so that control, bidirectional and
// zero-width characters cannot disguise what the user approves.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vem::workbench::forms {

// Exchanged with the window shell as numbers: the values are fixed.
enum class Answer : std::uint8_t {
  Save = 0,
  Discard = 1,
  Confirm = 2,
  Cancel = 3,
  ThisWindow = 4,
  NewWindow = 5,
  OpenRepository = 6,
  OpenFolder = 7,
  Restart = 8,
  NewTerminal = 9,
};

// Primary buttons are the ones Enter presses (the first of them); any value
// above Plain draws as Plain.
enum class ButtonStyle : std::uint8_t { Primary = 0, Destructive = 1, Plain = 2 };

struct DialogButton {
  std::string label;
  Answer answer = Answer::Cancel;
  ButtonStyle style = ButtonStyle::Plain;

  friend bool operator==(const DialogButton&, const DialogButton&) = default;
};

// What a share to Claude Code carries, as the confirmation summarises it.
enum class ShareKind : std::uint8_t {
  Selection = 0,
  File = 1,
  Diagnostics = 2,
  GitDiff = 3,
  TerminalSelection = 4,
  LogcatEntries = 5,
};

struct Share {
  ShareKind kind = ShareKind::Selection;
  std::string source;  // where the text comes from, as the share describes it
  std::string text;
  std::size_t entries = 1;
  bool unsaved = false;  // includes editor text not saved to disk
  bool cut = false;      // cut to the configured size limit
};

struct Dialog {
  std::string title;
  std::string message;  // two line breaks separate paragraphs
  std::vector<DialogButton> buttons;

  friend bool operator==(const Dialog&, const Dialog&) = default;

  // The answer Enter gives: the first primary button's; none without one.
  std::optional<Answer> enter_answer() const;

  static Dialog open_where(std::string_view path);
  // `lines` are the command line and the variables it sets, each shown
  // through the visible-text rule.
  static Dialog approve_run(std::string_view name, std::span<const std::string> lines,
                            bool from_repository);
  // `remote` is the remote branch pushed to; none when the branch tracks none.
  static Dialog push_branch(std::string_view branch, std::optional<std::string_view> remote,
                            std::uint64_t ahead);
  static Dialog use_profile(std::string_view profile, bool production, bool for_claude,
                            bool has_secrets);
  static Dialog cannot_apply(std::string_view terminal, std::optional<std::string_view> profile,
                             std::string_view reason);
  static Dialog delete_branch(std::string_view name, bool on_remote);
  static Dialog delete_profile(std::string_view name, std::size_t secret_count);
  static Dialog export_secrets(std::string_view name, std::size_t count);
  static Dialog send_to_claude(std::string_view session, const Share& share);
  // `command` is the adapter's program followed by its arguments.
  static Dialog authorize_debug(std::string_view project, std::string_view adapter,
                                std::span<const std::string> command);
  static Dialog authorize_tests(std::string_view project, std::optional<std::string_view> profile,
                                bool asks_each_time, bool vitest);
  static Dialog quit_with_agents(std::size_t sessions, std::size_t runs);
  static Dialog restart_terminal(std::string_view name, std::optional<std::string_view> profile,
                                 bool is_claude);
  static Dialog run_with_profile(std::string_view configuration, std::string_view profile,
                                 bool production, bool has_secrets);
  static Dialog clear_run_history(std::string_view project, std::size_t count);
  static Dialog close_with_agents(std::size_t sessions, std::size_t runs);
  static Dialog end_agent_session(std::string_view name);
  static Dialog no_claude_session(std::string_view project);
  static Dialog stop_run_and_close(std::string_view name);
  static Dialog refactoring_preview(std::string title, std::string message);
  static Dialog run_already_running(std::string_view name, std::size_t count);
  static Dialog open_repository_root(std::string_view folder, std::string_view root);
  static Dialog trust_language_tools(std::string_view project, std::span<const std::string> tools);
  // The command typed into a terminal, shown through the visible-text rule.
  static Dialog run_after_typed_input(std::string_view command);
  static Dialog discard_profile_changes();
  static Dialog discard_run_config_changes();
  static Dialog unsaved(std::span<const std::string> names, std::string_view save_label);
  static Dialog git_confirm(std::string title, std::string message, std::string_view confirm_label,
                            bool destructive);
};

// "{subject} {is|are} still running and will be terminated." for the Claude
// Code sessions and run configurations counted.
std::string still_running(std::size_t sessions, std::size_t runs);

// The command line of a debug adapter as the user approves it: each word
// shown through the visible-text rule, a word that is empty or holds white
// space between curly quotes, words joined by single blanks.
std::string shown_command_line(std::span<const std::string> words);

}  // namespace vem::workbench::forms
