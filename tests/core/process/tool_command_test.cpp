#include "core/process/tool_command.h"

#include <cstdlib>
#include <map>

#include <asio/awaitable.hpp>
#include <asio/detached.hpp>
#include <asio/read.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <gtest/gtest.h>

#include "core/process/async_child.h"
#include "core/process/child.h"
#include "core/process/process_test_support.h"
#include "core/process/search_path.h"
#include "core/process/session_vars.h"
#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"

namespace vem::core::process {
namespace {

using namespace std::chrono_literals;
using test::await_task;
using test::TempTree;
using test::write_script;

std::map<std::string, std::string> parse_env(const std::string& text) {
  std::map<std::string, std::string> vars;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(start, end - start);
    const auto eq = entry.find('=');
    if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    start = end + 1;
  }
  return vars;
}

std::map<std::string, std::string> child_env(ToolCommand command) {
  auto output = await_task(std::move(command).args({"-0"}).output());
  EXPECT_TRUE(output.has_value()) << output.error().to_string();
  return output ? parse_env(output->stdout_bytes) : std::map<std::string, std::string>{};
}

TEST(ToolCommand, DisplayNameIsTheLastComponent) {
  EXPECT_EQ(ToolCommand("git").name(), "git");
  EXPECT_EQ(ToolCommand("/usr/bin/git").name(), "git");
  EXPECT_EQ(ToolCommand("tools/bin/").name(), "bin");
  EXPECT_EQ(ToolCommand("..").name(), "..");
  EXPECT_EQ(ToolCommand("x\xFFy").name(), "x\xEF\xBF\xBDy");
  EXPECT_EQ(ToolCommand("git").timeout_limit(), 20s);
}

TEST(ToolCommand, MissingProgramsFailBeforeAnythingStarts) {
  TempTree dir;
  for (const std::string& program : {std::string("vemi-no-such-tool"),
                                     (dir.path() / "absent").string(), std::string("./absent")}) {
    auto output = await_task(ToolCommand(program).output());
    ASSERT_FALSE(output.has_value()) << program;
    EXPECT_TRUE(output.error().is<CoreError::ToolMissing>()) << output.error().to_string();
  }
  auto output = await_task(ToolCommand("vemi-no-such-tool").run());
  ASSERT_FALSE(output.has_value());
  EXPECT_EQ(output.error().to_string(), "required tool is not available: vemi-no-such-tool");
}

TEST(ToolCommand, NonExecutableAbsolutePathFailsWhenStarted) {
  TempTree dir;
  const auto path = dir.path() / "plain";
  test::write_file(path, "#!/bin/sh\nexit 0\n", 0644);
  ASSERT_TRUE(resolve_program(path).has_value());
  auto output = await_task(ToolCommand(path).output());
  ASSERT_FALSE(output.has_value());
  EXPECT_TRUE(output.error().is<CoreError::Io>()) << output.error().to_string();
  EXPECT_EQ(output.error().to_string().rfind("I/O error: ", 0), 0u);
}

TEST(ToolCommand, ResolvesProgramsOnTheSearchPathOnly) {
  const auto sh = resolve_program("sh");
  ASSERT_TRUE(sh.has_value());
  EXPECT_TRUE(sh->is_absolute());
  EXPECT_FALSE(resolve_program("").has_value());
  EXPECT_EQ(resolve_program("/bin/sh"), std::filesystem::path("/bin/sh"));
}

TEST(ToolCommand, OutputKeepsBothStreamsAndTheCode) {
  auto output = await_task(
      ToolCommand("sh").args({"-c", "printf out; printf 'err\\n' >&2; exit 3"}).output());
  ASSERT_TRUE(output.has_value()) << output.error().to_string();
  EXPECT_EQ(output->stdout_bytes, "out");
  EXPECT_EQ(output->stderr_bytes, "err\n");
  EXPECT_EQ(output->code, 3);
  EXPECT_FALSE(output->success());
}

TEST(ToolCommand, RunJudgesTheExit) {
  TempTree dir;
  struct Case {
    std::string body;
    std::string error;  // empty: success
  };
  const std::vector<Case> cases = {
      {"exit 0", ""},
      {"printf '  boom \\n' >&2; exit 1", "prog failed: boom"},
      {"exit 1", "prog failed: exited with status Some(1)"},
      {"kill -KILL $$", "prog failed: exited with status None"},
  };
  for (const Case& c : cases) {
    const auto prog = write_script(dir.path() / "prog", c.body);
    auto output = await_task(ToolCommand(prog).run());
    if (c.error.empty()) {
      EXPECT_TRUE(output.has_value()) << c.body;
    } else {
      ASSERT_FALSE(output.has_value()) << c.body;
      EXPECT_TRUE(output.error().is<CoreError::ToolFailed>());
      EXPECT_EQ(output.error().to_string(), c.error);
    }
  }
}

TEST(ToolCommand, ChildEnvironmentFollowsTheRules) {
  ::setenv("VEMI_TEST_INHERITED", "kept", 1);
  ::setenv("VEMI_TEST_REMOVED", "gone", 1);
  ::setenv("VEMI_TEST_REMOVED_THEN_SET", "old", 1);
  ::setenv("GIT_TERMINAL_PROMPT", "1", 1);
  ::setenv("CLAUDECODE", "1", 1);

  auto vars = child_env(ToolCommand("env")
                            .env_remove("VEMI_TEST_REMOVED")
                            .env_remove("VEMI_TEST_REMOVED_THEN_SET")
                            .env("VEMI_TEST_REMOVED_THEN_SET", "new")
                            .env("NO_COLOR", "0"));
  EXPECT_EQ(vars["PATH"], search_path::get());
  EXPECT_EQ(vars["GIT_TERMINAL_PROMPT"], "0");
  EXPECT_EQ(vars["GH_PROMPT_DISABLED"], "1");
  EXPECT_EQ(vars["GH_NO_UPDATE_NOTIFIER"], "1");
  EXPECT_EQ(vars["NO_COLOR"], "0");  // the caller's setting comes later
  EXPECT_EQ(vars["VEMI_TEST_INHERITED"], "kept");
  EXPECT_EQ(vars.count("VEMI_TEST_REMOVED"), 0u);
  EXPECT_EQ(vars["VEMI_TEST_REMOVED_THEN_SET"], "new");
  // The layer removes nothing on its own ...
  EXPECT_EQ(vars["CLAUDECODE"], "1");

  // ... a caller that starts claude removes the session variables.
  ToolCommand claude("env");
  for (std::string& name : inherited_session_vars())
    claude = std::move(claude).env_remove(name);
  vars = child_env(std::move(claude).env("GIT_TERMINAL_PROMPT", "1"));
  EXPECT_EQ(vars.count("CLAUDECODE"), 0u);
  EXPECT_EQ(vars["GIT_TERMINAL_PROMPT"], "1");

  for (const char* name : {"VEMI_TEST_INHERITED", "VEMI_TEST_REMOVED", "VEMI_TEST_REMOVED_THEN_SET",
                           "GIT_TERMINAL_PROMPT", "CLAUDECODE"}) {
    ::unsetenv(name);
  }
}

TEST(ToolCommand, SecretValuesReachTheChildButNoLogOrError) {
  const std::string secret = "s3cr3t-t0ken-value";
  test::LogCapture capture;
  auto vars = child_env(ToolCommand("env").secret_env("VEMI_TOKEN", Secret(secret)));
  EXPECT_EQ(vars["VEMI_TOKEN"], secret);
  EXPECT_TRUE(capture.contains({"tool finished", "tool=env", "status=0"}));

  auto failed = await_task(
      ToolCommand("sh").args({"-c", "exit 1"}).secret_env("VEMI_TOKEN", Secret(secret)).run());
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().to_string().find(secret), std::string::npos);

  auto refused = await_task(
      ToolCommand("env").secret_env("VEMI_TOKEN", Secret(secret + std::string(1, '\0'))).output());
  ASSERT_FALSE(refused.has_value());
  EXPECT_TRUE(refused.error().is<CoreError::InvalidArgument>());
  EXPECT_EQ(refused.error().to_string().find(secret), std::string::npos);

  for (const std::string& line : capture.lines()) {
    EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

TEST(ToolCommand, BadArgumentsAndNamesAreRefused) {
  struct Case {
    ToolCommand command;
    std::string error;
  };
  std::vector<Case> cases;
  cases.push_back({ToolCommand("env").arg(std::string("a\0b", 3)),
                   "invalid argument: an argument for env contains a NUL byte"});
  cases.push_back({ToolCommand("env").env("A=B", "x"),
                   "invalid argument: \"A=B\" is not a valid environment variable name"});
  cases.push_back({ToolCommand("env").env("", "x"),
                   "invalid argument: \"\" is not a valid environment variable name"});
  cases.push_back({ToolCommand("env").env("A", std::string("x\0y", 3)),
                   "invalid argument: the value of A contains a NUL byte"});
  for (Case& c : cases) {
    auto output = await_task(std::move(c.command).output());
    ASSERT_FALSE(output.has_value());
    EXPECT_EQ(output.error().to_string(), c.error);
  }
}

TEST(ToolCommand, WorkingFolderIsUsed) {
  TempTree dir;
  auto output = await_task(ToolCommand("pwd").current_dir(dir.path()).run());
  ASSERT_TRUE(output.has_value()) << output.error().to_string();
  EXPECT_EQ(output->stdout_lossy(), std::filesystem::canonical(dir.path()).string() + "\n");
}

TEST(ToolCommand, TimeOutKillsTheToolAndWhatItStarted) {
  TempTree dir;
  const auto pids = dir.path() / "pids";
  const std::string script =
      "echo $$ > '" + pids.string() + "'; sleep 60 & echo $! >> '" + pids.string() + "'; wait";
  auto output = await_task(ToolCommand("sh").args({"-c", script}).timeout(1s).output());
  ASSERT_FALSE(output.has_value());
  EXPECT_EQ(output.error().to_string(), "operation timed out after 1 seconds");
  std::istringstream lines(test::read_file(pids));
  pid_t shell = 0;
  pid_t sleeper = 0;
  lines >> shell >> sleeper;
  ASSERT_GT(shell, 0);
  ASSERT_GT(sleeper, 0);
  EXPECT_TRUE(test::eventually_gone(shell));
  EXPECT_TRUE(test::eventually_gone(sleeper));
}

asio::awaitable<Result<ToolOutput>> cancel_soon(ToolCommand command, Cancel cancel,
                                                std::filesystem::path ready) {
  auto executor = co_await asio::this_coro::executor;
  asio::co_spawn(
      executor,
      [cancel, ready]() -> asio::awaitable<void> {
        asio::steady_timer timer(co_await asio::this_coro::executor);
        // Cancel once the script has written both process ids.
        while (test::read_file(ready).find('\n') == test::read_file(ready).rfind('\n')) {
          timer.expires_after(10ms);
          co_await timer.async_wait(asio::use_awaitable);
        }
        cancel.cancel();
      },
      asio::detached);
  co_return co_await std::move(command).output_with_input("", cancel);
}

TEST(ToolCommand, CancelEndsTheWholeProcessGroup) {
  TempTree dir;
  const auto pids = dir.path() / "pids";
  const std::string script =
      "echo $$ > '" + pids.string() + "'; sleep 60 & echo $! >> '" + pids.string() + "'; wait";
  Cancel cancel;
  auto output = await_task(cancel_soon(ToolCommand("sh").args({"-c", script}), cancel, pids));
  ASSERT_FALSE(output.has_value());
  EXPECT_EQ(output.error().to_string(), "cancelled");
  std::istringstream lines(test::read_file(pids));
  pid_t shell = 0;
  pid_t sleeper = 0;
  lines >> shell >> sleeper;
  EXPECT_TRUE(test::eventually_gone(shell));
  EXPECT_TRUE(test::eventually_gone(sleeper));
}

TEST(ToolCommand, AlreadyCancelledTokenLeavesNoChild) {
  TempTree dir;
  const auto pid_file = dir.path() / "pid";
  Cancel cancel;
  cancel.cancel();
  EXPECT_TRUE(cancel.is_cancelled());
  auto output = await_task(ToolCommand("sh")
                               .args({"-c", "echo $$ > '" + pid_file.string() + "'; sleep 60"})
                               .output_with_input("input", cancel));
  ASSERT_FALSE(output.has_value());
  EXPECT_TRUE(output.error().is<CoreError::Cancelled>());
  const std::string text = test::read_file(pid_file);
  if (!text.empty() && text.back() == '\n') {
    EXPECT_TRUE(test::eventually_gone(std::stoi(text)));
  }
}

TEST(ToolCommand, LargeInputAndOutputFlowWithoutDeadlock) {
  std::string input(6 * 1024 * 1024, 'x');
  for (std::size_t i = 0; i < input.size(); i += 4099)
    input[i] = '\n';
  auto echoed = await_task(ToolCommand("cat").output_with_input(input, Cancel()));
  ASSERT_TRUE(echoed.has_value()) << echoed.error().to_string();
  EXPECT_EQ(echoed->stdout_bytes, input);

  // Both pipes filled at once: a reader that took one after the other would hang.
  auto both = await_task(
      ToolCommand("sh")
          .args({"-c", "head -c 5000000 /dev/zero >&2 & head -c 5000000 /dev/zero; wait"})
          .output());
  ASSERT_TRUE(both.has_value()) << both.error().to_string();
  EXPECT_EQ(both->stdout_bytes.size(), 5000000u);
  EXPECT_EQ(both->stderr_bytes.size(), 5000000u);
}

TEST(ToolCommand, ChildThatIgnoresItsInputIsNoError) {
  auto output =
      await_task(ToolCommand("true").output_with_input(std::string(1 << 20, 'y'), Cancel()));
  ASSERT_TRUE(output.has_value()) << output.error().to_string();
  EXPECT_EQ(output->code, 0);
}

TEST(ToolCommand, RunStreamingPassesEveryLine) {
  std::vector<std::string> lines;
  auto output = await_task(
      ToolCommand("sh")
          .args({"-c", "printf 'a\\rb\\r\\nc' >&2; printf done"})
          .run_streaming(Cancel(), [&](std::string_view line) { lines.emplace_back(line); }));
  ASSERT_TRUE(output.has_value()) << output.error().to_string();
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(output->stderr_bytes, "a\rb\r\nc");
  EXPECT_EQ(output->stdout_bytes, "done");

  auto failed = await_task(ToolCommand("sh")
                               .args({"-c", "echo 'fatal: no' >&2; exit 128"})
                               .run_streaming(Cancel(), [](std::string_view) {}));
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().to_string(), "sh failed: fatal: no");
}

TEST(ToolCommand, GroupChildCanBeEndedWithEverythingItStarted) {
  asio::io_context io;
  auto child = ToolCommand("sh")
                   .args({"-c", "sleep 60 & echo $!; wait"})
                   .spawn_piped_group(io.get_executor());
  ASSERT_TRUE(child.has_value()) << child.error().to_string();
  auto out = child->take_stdout();
  ASSERT_TRUE(out.has_value());
  std::string line;
  char c = 0;
  while (asio::read(*out, asio::buffer(&c, 1)) == 1 && c != '\n')
    line.push_back(c);
  const pid_t sleeper = std::stoi(line);

  kill_group(0);  // ignored: would be the test's own group
  kill_group(1);
  kill_group(static_cast<std::uint32_t>(child->id()));
  std::optional<Result<ExitStatus>> status;
  asio::co_spawn(io, test::store_result(child->wait(), status), asio::detached);
  io.run();
  ASSERT_TRUE(status.has_value() && status->has_value());
  EXPECT_EQ((*status)->signal(), SIGKILL);
  EXPECT_TRUE(test::eventually_gone(sleeper));
}

TEST(ToolCommand, BlockingChildIsReadOnTheCallersThread) {
  auto child = ToolCommand("sh").args({"-c", "printf hello"}).spawn_std();
  ASSERT_TRUE(child.has_value()) << child.error().to_string();
  os::UniqueFd out = child->take_stdout();
  std::string text;
  char buffer[64];
  ssize_t n = 0;
  while ((n = ::read(out.get(), buffer, sizeof buffer)) > 0)
    text.append(buffer, n);
  auto status = child->wait();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code(), 0);
  EXPECT_EQ(text, "hello");
}

TEST(ToolOutput, LossyTexts) {
  ToolOutput output{
      "a\xFF"
      "b",
      "  \n\tbad \xC3\n", 0};
  EXPECT_EQ(output.stdout_lossy(),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(output.stderr_lossy(), "bad \xEF\xBF\xBD");
}

}  // namespace
}  // namespace vem::core::process
