#include "workbench/forms/dialog.h"

#include <gtest/gtest.h>

namespace vem::workbench::forms {
namespace {

const DialogButton kCancel{"Cancel", Answer::Cancel, ButtonStyle::Plain};

DialogButton ok(std::string label, ButtonStyle style) {
  return DialogButton{std::move(label), Answer::Confirm, style};
}

struct Case {
  const char* name;
  Dialog built;
  Dialog expected;
};

void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(c.built.title, c.expected.title) << c.name;
    EXPECT_EQ(c.built.message, c.expected.message) << c.name;
    EXPECT_EQ(c.built.buttons, c.expected.buttons) << c.name;
    // Every catalogue dialog can be cancelled.
    bool cancellable = false;
    for (const DialogButton& button : c.built.buttons) {
      cancellable = cancellable || button.answer == Answer::Cancel;
    }
    EXPECT_TRUE(cancellable) << c.name;
  }
}

TEST(DialogCatalogue, ProjectAndWindowQuestions) {
  const std::vector<std::string> one{"a.rs"};
  const std::vector<std::string> two{"a", "b"};
  expect_cases({
      {"open_where", Dialog::open_where("/p/x"),
       Dialog{"Open Project",
              "Open \"/p/x\" in this window or in a new window?",
              {{"New Window", Answer::NewWindow, ButtonStyle::Primary},
               {"This Window", Answer::ThisWindow, ButtonStyle::Plain},
               kCancel}}},
      {"open_repository_root", Dialog::open_repository_root("sub", "repo"),
       Dialog{"Open Project",
              "\"sub\" is inside the Git repository \"repo\". Open the repository as the project?",
              {{"Open Repository", Answer::OpenRepository, ButtonStyle::Primary},
               {"Open Folder", Answer::OpenFolder, ButtonStyle::Plain},
               kCancel}}},
      {"unsaved one", Dialog::unsaved(one, "Save"),
       Dialog{"Unsaved changes",
              "a.rs has unsaved changes.",
              {{"Save", Answer::Save, ButtonStyle::Primary},
               {"Discard Changes", Answer::Discard, ButtonStyle::Destructive},
               kCancel}}},
      {"unsaved two", Dialog::unsaved(two, "Save All"),
       Dialog{"Unsaved changes",
              "2 files have unsaved changes: a, b",
              {{"Save All", Answer::Save, ButtonStyle::Primary},
               {"Discard Changes", Answer::Discard, ButtonStyle::Destructive},
               kCancel}}},
      {"quit none", Dialog::quit_with_agents(0, 0),
       Dialog{"Quit vemi?",
              "Nothing are still running and will be terminated.",
              {ok("Quit", ButtonStyle::Destructive), kCancel}}},
      {"close sessions", Dialog::close_with_agents(1, 0),
       Dialog{"End Claude Code sessions?",
              "1 Claude Code session is still running and will be terminated. Claude Code "
              "sessions are resumed when the project is opened again.",
              {ok("Close Project", ButtonStyle::Destructive), kCancel}}},
      {"close runs", Dialog::close_with_agents(0, 2),
       Dialog{"Stop running configurations?",
              "2 run configurations are still running and will be terminated.",
              {ok("Close Project", ButtonStyle::Destructive), kCancel}}},
      {"discard profiles", Dialog::discard_profile_changes(),
       Dialog{"Discard profile changes?",
              "The environment profiles have changes that are not saved.",
              {{"Discard Changes", Answer::Discard, ButtonStyle::Destructive},
               {"Keep Editing", Answer::Cancel, ButtonStyle::Plain}}}},
      {"discard configs", Dialog::discard_run_config_changes(),
       Dialog{"Discard changes?",
              "The run configurations have changes that are not saved.",
              {{"Discard", Answer::Discard, ButtonStyle::Destructive},
               {"Keep Editing", Answer::Cancel, ButtonStyle::Plain}}}},
      {"refactoring", Dialog::refactoring_preview("Rename", "3 files change."),
       Dialog{"Rename", "3 files change.", {ok("Apply", ButtonStyle::Primary), kCancel}}},
  });
}

TEST(DialogCatalogue, GitQuestions) {
  expect_cases({
      {"push untracked", Dialog::push_branch("main", std::nullopt, 3),
       Dialog{"Push",
              "\"main\" tracks no remote branch. Push it to a new branch of the same name, which "
              "it then tracks?",
              {ok("Push", ButtonStyle::Primary), kCancel}}},
      {"push 0", Dialog::push_branch("main", "origin/main", 0),
       Dialog{
           "Push", "Push \"main\" to origin/main?", {ok("Push", ButtonStyle::Primary), kCancel}}},
      {"push 1", Dialog::push_branch("main", "origin/main", 1),
       Dialog{"Push",
              "Push 1 commit of \"main\" to origin/main?",
              {ok("Push", ButtonStyle::Primary), kCancel}}},
      {"push 4", Dialog::push_branch("main", "origin/main", 4),
       Dialog{"Push",
              "Push 4 commits of \"main\" to origin/main?",
              {ok("Push", ButtonStyle::Primary), kCancel}}},
      {"delete remote", Dialog::delete_branch("origin/x", true),
       Dialog{"Delete origin/x?",
              "\"origin/x\" is deleted on its remote, for everyone who uses it. Local branches "
              "stay.",
              {ok("Delete", ButtonStyle::Destructive), kCancel}}},
      {"delete unmerged", Dialog::delete_branch("x", false),
       Dialog{"Delete x?",
              "\"x\" is not fully merged: its commits are in no other branch once it is deleted.",
              {ok("Delete", ButtonStyle::Destructive), kCancel}}},
      {"git confirm", Dialog::git_confirm("Delete?", "Gone.", "Force Delete", true),
       Dialog{"Delete?", "Gone.", {ok("Force Delete", ButtonStyle::Destructive), kCancel}}},
      {"git confirm plain", Dialog::git_confirm("Abort?", "Stops.", "Abort", false),
       Dialog{"Abort?", "Stops.", {ok("Abort", ButtonStyle::Plain), kCancel}}},
  });
}

TEST(DialogCatalogue, ProfileAndTerminalQuestions) {
  expect_cases({
      {"use production claude", Dialog::use_profile("prod", true, true, true),
       Dialog{"Use environment profile “prod”?",
              "“prod” is a PRODUCTION environment. Claude Code and every command it runs will "
              "get these variables, including the profile's secret values. Continue only if that "
              "is intended.",
              {ok("Use Production Profile", ButtonStyle::Destructive), kCancel}}},
      {"use terminal", Dialog::use_profile("dev", false, false, true),
       Dialog{"Use environment profile “dev”?",
              "The terminal and every program started in it will get these variables. Continue "
              "only if that is intended.",
              {ok("Use Profile", ButtonStyle::Plain), kCancel}}},
      {"run with", Dialog::run_with_profile("server", "dev", false, false),
       Dialog{"Run with “dev”?",
              "“server” and every program it starts will get its variables. Continue only if "
              "that is intended.",
              {ok("Run", ButtonStyle::Plain), kCancel}}},
      {"run with production", Dialog::run_with_profile("server", "prod", true, true),
       Dialog{"Run with “prod”?",
              "“prod” is a PRODUCTION environment. “server” and every program it starts will get "
              "its variables, including its secret values. Continue only if that is intended.",
              {ok("Run with Production Profile", ButtonStyle::Destructive), kCancel}}},
      {"cannot apply", Dialog::cannot_apply("zsh", "dev", "it runs vim."),
       Dialog{"Cannot change the running terminal",
              "“dev” cannot be applied to “zsh” safely: it runs vim. You can restart the "
              "terminal (what runs in it ends) or open a new one.",
              {{"New Terminal", Answer::NewTerminal, ButtonStyle::Primary},
               {"Restart Terminal", Answer::Restart, ButtonStyle::Destructive},
               kCancel}}},
      {"cannot clear", Dialog::cannot_apply("zsh", std::nullopt, "it runs vim."),
       Dialog{"Cannot change the running terminal",
              "The profile cannot be cleared from “zsh” safely: it runs vim. You can restart the "
              "terminal (what runs in it ends) or open a new one.",
              {{"New Terminal", Answer::NewTerminal, ButtonStyle::Primary},
               {"Restart Terminal", Answer::Restart, ButtonStyle::Destructive},
               kCancel}}},
      {"delete profile", Dialog::delete_profile("dev", 0),
       Dialog{"Delete “dev”?",
              "Terminals running with it keep their environment.",
              {ok("Delete", ButtonStyle::Destructive), kCancel}}},
      {"delete profile secrets", Dialog::delete_profile("dev", 2),
       Dialog{"Delete “dev”?",
              "Terminals running with it keep their environment. Its 2 secret value(s) are "
              "removed from the credential store when you save.",
              {ok("Delete", ButtonStyle::Destructive), kCancel}}},
      {"export", Dialog::export_secrets("dev", 3),
       Dialog{"Export secret values?",
              "The .env file will contain 3 secret value(s) of “dev” in plain text. Anyone who "
              "can read the file can read them.",
              {ok("Export with Secrets", ButtonStyle::Destructive), kCancel}}},
      {"restart claude", Dialog::restart_terminal("Claude", "dev", true),
       Dialog{"Restart terminal?",
              "“Claude” is ended and resumed with “dev” in a new Claude Code process. Work it is "
              "doing right now is interrupted; the conversation is kept.",
              {ok("Restart", ButtonStyle::Destructive), kCancel}}},
      {"restart shell", Dialog::restart_terminal("zsh", std::nullopt, false),
       Dialog{"Restart terminal?",
              "“zsh” is ended and started again without an environment profile. Programs running "
              "in it are terminated and its shell history and variables are lost.",
              {ok("Restart", ButtonStyle::Destructive), kCancel}}},
      {"end session", Dialog::end_agent_session("fix"),
       Dialog{"End Claude Code session?",
              "\"fix\" is still running. Closing the tab terminates it. The conversation is kept "
              "by Claude Code and can be resumed later.",
              {ok("Terminate", ButtonStyle::Destructive), kCancel}}},
      {"no session", Dialog::no_claude_session("demo"),
       Dialog{"No Claude session",
              "No Claude Code session is running in demo. Start one? What you chose to send is "
              "given to it once it has started.",
              {ok("Start Claude Session", ButtonStyle::Primary), kCancel}}},
  });
}

TEST(DialogCatalogue, RunAndTestQuestions) {
  const std::vector<std::string> lines{"cargo run", "RUST_LOG=debug"};
  const std::vector<std::string> tools{"rust-analyzer", "rustfmt"};
  expect_cases({
      {"approve from repository", Dialog::approve_run("server", lines, true),
       Dialog{"Run “server”?",
              "This comes from the project's repository: whoever can change the repository chose "
              "what it runs. Running it starts:\n\n• cargo run\n• RUST_LOG=debug\n\nYou are "
              "asked again if it changes.",
              {ok("Run", ButtonStyle::Plain), kCancel}}},
      {"approve own",
       Dialog::approve_run("server", std::span<const std::string>(lines).first(1), false),
       Dialog{"Run “server”?",
              "Running it starts:\n\n• cargo run\n\nYou are asked again if it changes.",
              {ok("Run", ButtonStyle::Plain), kCancel}}},
      {"already running 1", Dialog::run_already_running("server", 1),
       Dialog{"“server” is already running",
              "Stop it and run it again? It is started again once it has ended. To let instances "
              "run side by side, set the configuration to allow several.",
              {{"Stop and Rerun", Answer::Restart, ButtonStyle::Primary}, kCancel}}},
      {"already running 3", Dialog::run_already_running("server", 3),
       Dialog{"“server” is already running (3 instances)",
              "Stop it and run it again? It is started again once it has ended. To let instances "
              "run side by side, set the configuration to allow several.",
              {{"Stop and Rerun", Answer::Restart, ButtonStyle::Primary}, kCancel}}},
      {"clear history", Dialog::clear_run_history("demo", 4),
       Dialog{"Clear the Run Anything history?",
              "The 4 command line(s) Run Anything kept for demo are removed from its list. Your "
              "shell's own history is not changed.",
              {ok("Clear", ButtonStyle::Destructive), kCancel}}},
      {"stop and close", Dialog::stop_run_and_close("server"),
       Dialog{"Stop “server”?",
              "It is still running. Closing its tab stops it.",
              {ok("Stop and Close", ButtonStyle::Destructive), kCancel}}},
      {"tests cargo", Dialog::authorize_tests("demo", std::nullopt, false, false),
       Dialog{"Build and run the tests of demo?",
              "Discovering and running the tests of demo builds and runs its code with Cargo: "
              "build scripts, procedural macros, each test program (to list its tests) and the "
              "tests themselves. Allow it only for a project you trust.\n\nYou are not asked "
              "again until the project closes in this window.",
              {ok("Allow", ButtonStyle::Plain), kCancel}}},
      {"tests vitest", Dialog::authorize_tests("demo", "dev", true, true),
       Dialog{"Run the tests of demo?",
              "Discovering and running the tests of demo runs its code with the project's own "
              "Vitest (node_modules/vitest, started with node): its configuration and plugins, "
              "each test file (imported to list its tests) and the tests themselves. Allow it "
              "only for a project you trust.\n\nThe environment profile “dev” is used.\n\nThe "
              "profile asks before each use: each discovery asks again.",
              {ok("Allow", ButtonStyle::Plain), kCancel}}},
      {"trust", Dialog::trust_language_tools("demo", tools),
       Dialog{"Run language tools for demo?",
              "rust-analyzer, rustfmt would be started for this project. Language servers and "
              "formatters run code that the project controls: build scripts, plugins, its own "
              "copies of the tools. Allow it only for a project you trust. The answer is "
              "remembered for this project.",
              {ok("Allow", ButtonStyle::Plain), {"Not Now", Answer::Cancel, ButtonStyle::Plain}}}},
      {"typed input", Dialog::run_after_typed_input("make test"),
       Dialog{"Type the command after what is in the terminal?",
              "Something was typed in this terminal, and vemi cannot tell whether its input line "
              "is empty or what is reading there. The command would be typed after whatever is "
              "there and run together with it:\n\nmake test\n\nA new terminal runs the command "
              "alone.",
              {{"Run in a New Terminal", Answer::NewTerminal, ButtonStyle::Primary},
               ok("Type It Here Anyway", ButtonStyle::Plain),
               kCancel}}},
  });
}

TEST(DialogCatalogue, DebugAuthorisationQuotesWordsWithWhiteSpace) {
  const std::vector<std::string> command{"lldb-dap", "--port", "a b", ""};
  const Dialog dialog = Dialog::authorize_debug("demo", "lldb", command);
  EXPECT_EQ(dialog.title, "Debug demo with lldb?");
  EXPECT_EQ(dialog.message,
            "Debugging starts the debug adapter of your settings for demo:\n\n"
            "lldb-dap --port “a b” “”\n\n"
            "The adapter launches the configuration's program and can read and change its "
            "memory. It may also load what the program and its folder offer it (debugging "
            "scripts, symbols). Allow it only for a project you trust.\n\n"
            "You are not asked again until the project closes in this window.");
  EXPECT_EQ(dialog.buttons, (std::vector<DialogButton>{ok("Allow", ButtonStyle::Plain), kCancel}));
}

// A repository's run configuration, a debug adapter command and a held
// terminal command all show a right-to-left override, a zero-width space and
// an escape character as escapes, so the text cannot pose as another command.
TEST(DialogCatalogue, ApprovedCommandsShowHiddenCharacters) {
  const std::string sneaky = "ls \u202Etxt.exe\u200B\x1b[8m; rm -rf ~";
  const std::string shown = "ls \\u{202e}txt.exe\\u{200b}\\u{1b}[8m; rm -rf ~";
  const std::vector<std::string> lines{sneaky, "KEY=\u202Ev"};
  const Dialog run = Dialog::approve_run("x\u202E", lines, true);
  EXPECT_EQ(run.title, "Run “x\\u{202e}”?");
  EXPECT_NE(run.message.find("\n• " + shown + "\n• KEY=\\u{202e}v\n"), std::string::npos)
      << run.message;

  const std::vector<std::string> words{sneaky};
  const Dialog debug = Dialog::authorize_debug("demo", "gdb", words);
  EXPECT_NE(debug.message.find("\n\n“" + shown + "”\n\n"), std::string::npos) << debug.message;

  const Dialog typed = Dialog::run_after_typed_input(sneaky);
  EXPECT_NE(typed.message.find("\n\n" + shown + "\n\n"), std::string::npos) << typed.message;
  for (const Dialog* dialog : {&run, &debug, &typed}) {
    EXPECT_EQ(dialog->message.find('\x1b'), std::string::npos);
    EXPECT_EQ(dialog->message.find("\u202E"), std::string::npos);
    EXPECT_EQ(dialog->message.find("\u200B"), std::string::npos);
  }
}

TEST(DialogCatalogue, SendToClaudeSummary) {
  Share share{ShareKind::Selection, "src/a.rs:3-4", std::string(1023, 'x'), 1, false, false};
  EXPECT_EQ(Dialog::send_to_claude("main", share).message,
            "To: Claude session “main”\nFrom: src/a.rs:3-4\nWhat: selection (1 line, 1023 "
            "bytes)\nClaude Code may send what it reads to the model provider it is configured "
            "with.");
  share = Share{ShareKind::TerminalSelection, "zsh", std::string(1023, 'x') + "\n", 3, true, true};
  const Dialog dialog = Dialog::send_to_claude("main", share);
  EXPECT_EQ(dialog.title, "Send to Claude");
  EXPECT_EQ(dialog.message,
            "To: Claude session “main”\nFrom: zsh\nWhat: terminal selection (1 line, 1.0 KiB, 3 "
            "entries)\nIncludes text that is not saved to disk.\nCut to the size limit of the "
            "settings.\nThis is terminal output: it may hold passwords, tokens, personal data or "
            "internal addresses. The IDE does not find or remove them.\nClaude Code may send what "
            "it reads to the model provider it is configured with.");
  EXPECT_EQ(dialog.buttons, (std::vector<DialogButton>{ok("Send", ButtonStyle::Primary), kCancel}));
  share = Share{ShareKind::LogcatEntries, "Pixel", "a\nb", 1, false, false};
  EXPECT_NE(Dialog::send_to_claude("s", share)
                .message.find("What: logcat entries (2 lines, 3 bytes)\nThis is device logs:"),
            std::string::npos);
  share = Share{ShareKind::GitDiff, "HEAD", "", 1, false, false};
  EXPECT_NE(Dialog::send_to_claude("s", share).message.find("What: git diff (0 lines, 0 bytes)"),
            std::string::npos);
}

TEST(DialogCatalogue, StillRunningSentence) {
  EXPECT_EQ(still_running(0, 0), "Nothing are still running and will be terminated.");
  EXPECT_EQ(still_running(1, 0), "1 Claude Code session is still running and will be terminated.");
  EXPECT_EQ(still_running(2, 1),
            "2 Claude Code sessions and 1 run configuration are still running and will be "
            "terminated.");
  EXPECT_EQ(still_running(0, 1), "1 run configuration is still running and will be terminated.");
}

TEST(DialogCatalogue, EnterPressesTheFirstPrimaryButtonOnly) {
  const std::vector<std::string> lines{"x"};
  const std::vector<std::string> tools{"t"};
  EXPECT_EQ(Dialog::open_where("p").enter_answer(), Answer::NewWindow);
  EXPECT_EQ(Dialog::cannot_apply("t", std::nullopt, "r").enter_answer(), Answer::NewTerminal);
  for (const Dialog& dialog :
       {Dialog::approve_run("n", lines, true), Dialog::authorize_debug("p", "a", lines),
        Dialog::authorize_tests("p", std::nullopt, false, true),
        Dialog::trust_language_tools("p", tools), Dialog::discard_profile_changes(),
        Dialog::delete_branch("b", false)}) {
    EXPECT_EQ(dialog.enter_answer(), std::nullopt) << dialog.title;
  }
}

}  // namespace
}  // namespace vem::workbench::forms
