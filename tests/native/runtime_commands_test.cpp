// `vemi --runtime-status` and `vemi --runtime-clean` on forged runtime roots,
// checked byte for byte on the built executable, off and on a terminal.

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "core/runtime/process_identity.h"
#include "core/runtime/root.h"
#include "core/runtime/sweep.h"
#include "core/support/runtime_fixture.h"
#include "native/support/run_program.h"
#include "vemi_test_paths.h"

namespace vem::native {
namespace {

namespace fs = std::filesystem;
using core::runtime::ProcessIdentity;

const std::string kStaleId = "aaaaaaaaaaaaaaaa0123456789abcdef";
const std::string kLiveId = "bbbbbbbbbbbbbbbb0123456789abcdef";

// The durations are the only bytes that differ from run to run.
std::string without_durations(const std::string& text) {
  static const std::regex summary("; \\d+ ms\n");
  static const std::regex json("\"elapsed_ms\": \\d+");
  return std::regex_replace(std::regex_replace(text, summary, "; N ms\n"), json,
                            "\"elapsed_ms\": N");
}

struct TerminalRun {
  std::string out;
  int exit_status = -1;
};

// Runs vemi on a new pseudo-terminal (lines, but no echo and no line-end
// translation) that receives `typed` as its input, then the end of input.
TerminalRun run_on_terminal(const std::vector<std::string>& args,
                            const std::map<std::string, std::string>& env,
                            const std::string& typed) {
  std::vector<std::string> env_lines;
  for (const auto& [name, value] : env)
    env_lines.push_back(name + "=" + value);
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env_lines.push_back(std::string(name) + "=" + value);
  }
  std::vector<char*> envp;
  for (std::string& line : env_lines)
    envp.push_back(line.data());
  envp.push_back(nullptr);
  std::string program = VEMI_EXE;
  std::vector<std::string> arg_copies = args;
  std::vector<char*> argv{program.data()};
  for (std::string& arg : arg_copies)
    argv.push_back(arg.data());
  argv.push_back(nullptr);

  termios lines{};
  cfmakeraw(&lines);
  lines.c_lflag |= ICANON;
  lines.c_cc[VEOF] = 4;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, &lines, nullptr);
  if (child == 0) {
    ::execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  TerminalRun run;
  if (child < 0) {
    ADD_FAILURE() << "forkpty failed";
    return run;
  }
  // The answer waits in the terminal until the program reads it; an end of
  // input follows it in its own read.
  (void)!::write(master, typed.data(), typed.size());
  if (typed.empty() || typed.back() != '\n') (void)!::write(master, "\x04", 1);
  char buffer[4096];
  while (true) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the program has ended and closed its side
    run.out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(master);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  return run;
}

class RuntimeCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!core::runtime::machine_id()) GTEST_SKIP() << "this machine has no readable machine id";
    env_ = {{"VEMI_RUNTIME_DIR", base().string()}};
  }

  fs::path base() const { return temp_.path(); }
  fs::path root() const { return base() / "vemi"; }

  // A root with one instance of an ended process, one whose lock a live
  // process holds, one entry the program never makes, and a legacy folder
  // whose socket still has a listener.
  void populate() {
    ASSERT_EQ(::mkdir(root().c_str(), 0700), 0);
    const ProcessIdentity ended = test::ended_process();
    ended_pid_ = ended.pid;
    test::forge_instance(stale(), test::marker_for(kStaleId, ended));
    test::make_old(stale());
    test::forge_instance(live(), test::marker_for(kLiveId, ended));
    test::make_old(live());
    holder_ = std::make_unique<test::LockHolder>(live() / "lock");
    test::write_fixture_file(root() / "notes.txt", "");
    ::mkdir(legacy().c_str(), 0700);
    listener_ = test::make_socket(legacy() / "hooks.sock", true);
  }
  void TearDown() override {
    if (listener_ >= 0) ::close(listener_);
  }

  fs::path stale() const { return root() / kStaleId.substr(0, 16); }
  fs::path live() const { return root() / kLiveId.substr(0, 16); }
  fs::path legacy() const { return base() / fmt::format("vemi-{}-0000abcd", ended_pid_); }

  std::string block(const fs::path& path, std::string_view type, std::string_view owner,
                    std::string_view created, std::string_view state, std::string_view action,
                    std::string_view reason) const {
    return fmt::format(
        "\n{}\n  type: {}\n  owner: {}\n  created: {}\n  state: {}\n  action: {}\n  reason: {}\n",
        path.string(), type, owner, created, state, action, reason);
  }

  std::string mtime_of(const fs::path& path) const {
    return fmt::format("{} (Unix time)", core::runtime::sweep::mtime(path).value());
  }

  // The text report of the populated root.
  std::string populated_text(std::string_view title) const {
    return fmt::format("{}\nbase: {} (Override); root: {}\n", title, base().string(),
                       root().string()) +
           "4 candidates: 1 stale, 2 active, 0 own, 1 ambiguous, 0 foreign; 0 removed; N ms\n" +
           block(stale(), "instance directory",
                 fmt::format("vemi 0.1.0 instance aaaaaaaa\u2026, pid {}", ended_pid_),
                 "1700000000 (Unix time)", "stale", "remove",
                 fmt::format("its lock is free and process {} is not running", ended_pid_)) +
           block(live(), "instance directory",
                 fmt::format("vemi 0.1.0 instance bbbbbbbb\u2026, pid {}", ended_pid_),
                 "1700000000 (Unix time)", "active", "keep", "its lock is held: the owner runs") +
           block(root() / "notes.txt", "unknown entry", "unknown", mtime_of(root() / "notes.txt"),
                 "ambiguous", "keep", "not an vemi instance directory") +
           block(legacy(), "legacy status-hook directory",
                 fmt::format("pid {} (from the name; no marker)", ended_pid_), mtime_of(legacy()),
                 "active", "keep", "a process listens on its socket");
  }

  test::TempTree temp_;
  std::map<std::string, std::string> env_;
  std::uint32_t ended_pid_ = 0;
  std::unique_ptr<test::LockHolder> holder_;
  int listener_ = -1;
};

TEST_F(RuntimeCommands, StatusOfAnEmptyPlaceListsNothing) {
  const std::string heading = fmt::format(
      "vemi runtime resources (nothing changed)\nbase: {} (Override); root: {}\n"
      "0 candidates: 0 stale, 0 active, 0 own, 0 ambiguous, 0 foreign; 0 removed; N ms\n",
      base().string(), root().string());
  // The root does not exist yet, and looking does not make it.
  test::ProgramRun run = test::run_program(VEMI_EXE, {"--runtime-status"}, env_);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(without_durations(run.out), heading);
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(fs::exists(root()));

  ASSERT_EQ(::mkdir(root().c_str(), 0700), 0);
  run = test::run_program(VEMI_EXE, {"--runtime-status", "--json", "--json"}, env_);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(without_durations(run.out), fmt::format(R"({{
  "location": {{
    "base": "{}",
    "source": "override",
    "root": "{}"
  }},
  "root_problem": null,
  "findings": [],
  "truncated": false,
  "elapsed_ms": N
}}
)",
                                                    base().string(), root().string()));
}

TEST_F(RuntimeCommands, StatusListsEveryEntryAndChangesNothing) {
  populate();
  const test::ProgramRun run = test::run_program(VEMI_EXE, {"--runtime-status"}, env_);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(without_durations(run.out), populated_text("vemi runtime resources (nothing changed)"));
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::exists(stale() / "owner.json"));
}

TEST_F(RuntimeCommands, StatusAsJson) {
  populate();
  const test::ProgramRun run = test::run_program(VEMI_EXE, {"--runtime-status", "--json"}, env_);
  EXPECT_EQ(run.exit_status, 0);
  const auto finding = [](const fs::path& path, std::string_view kind, const std::string& owner,
                          const std::string& created, std::string_view state,
                          std::string_view action, const std::string& reason,
                          std::uint64_t entries) {
    return fmt::format(R"(    {{
      "path": "{}",
      "kind": "{}",
      "owner": "{}",
      "created": {},
      "state": "{}",
      "action": "{}",
      "reason": "{}",
      "entries": {}
    }})",
                       path.string(), kind, owner, created, state, action, reason, entries);
  };
  const auto seconds = [](const fs::path& path) {
    return std::to_string(core::runtime::sweep::mtime(path).value());
  };
  const std::string expected =
      fmt::format(R"({{
  "location": {{
    "base": "{}",
    "source": "override",
    "root": "{}"
  }},
  "root_problem": null,
  "findings": [
)",
                  base().string(), root().string()) +
      finding(stale(), "instance",
              fmt::format("vemi 0.1.0 instance aaaaaaaa\u2026, pid {}", ended_pid_), "1700000000",
              "stale", "remove",
              fmt::format("its lock is free and process {} is not running", ended_pid_), 2) +
      ",\n" +
      finding(live(), "instance",
              fmt::format("vemi 0.1.0 instance bbbbbbbb\u2026, pid {}", ended_pid_), "1700000000",
              "active", "keep", "its lock is held: the owner runs", 2) +
      ",\n" +
      finding(root() / "notes.txt", "unknown", "unknown", seconds(root() / "notes.txt"),
              "ambiguous", "keep", "not an vemi instance directory", 0) +
      ",\n" +
      finding(legacy(), "legacyHooks", fmt::format("pid {} (from the name; no marker)", ended_pid_),
              seconds(legacy()), "active", "keep", "a process listens on its socket", 1) +
      "\n  ],\n  \"truncated\": false,\n  \"elapsed_ms\": N\n}\n";
  EXPECT_EQ(without_durations(run.out), expected);
}

TEST_F(RuntimeCommands, CleanOffATerminalNeedsYes) {
  populate();
  const test::ProgramRun run = test::run_program(VEMI_EXE, {"--runtime-clean"}, env_, {}, "yes\n");
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(without_durations(run.out), populated_text("vemi runtime resources: preview"));
  EXPECT_EQ(run.err, "vemi: --runtime-clean asks on a terminal; pass --yes to confirm otherwise\n");
  EXPECT_TRUE(fs::exists(stale() / "owner.json"));
}

TEST_F(RuntimeCommands, CleanWithYesRemovesOnlyWhatIsStale) {
  populate();
  const test::ProgramRun run = test::run_program(VEMI_EXE, {"--runtime-clean", "--yes"}, env_);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(without_durations(run.out), populated_text("vemi runtime resources: preview") +
                                            "\nRemoved 1 of 1 entries; 0 could not be removed.\n");
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(fs::exists(stale()));
  EXPECT_TRUE(fs::exists(live() / "owner.json"));
  EXPECT_TRUE(fs::exists(root() / "notes.txt"));
  EXPECT_TRUE(fs::exists(legacy() / "hooks.sock"));
}

TEST_F(RuntimeCommands, CleanWithNothingStaleNeverAsks) {
  ASSERT_EQ(::mkdir(root().c_str(), 0700), 0);
  test::write_fixture_file(root() / "notes.txt", "");
  for (const bool json : {false, true}) {
    std::vector<std::string> args = {"--runtime-clean"};
    if (json) args.push_back("--json");
    const test::ProgramRun run = test::run_program(VEMI_EXE, args, env_);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_TRUE(run.out.ends_with("\nNothing is verified stale; nothing removed.\n")) << run.out;
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(RuntimeCommands, CleanAsJsonPrintsBothReports) {
  populate();
  const test::ProgramRun run =
      test::run_program(VEMI_EXE, {"--runtime-clean", "--json", "--yes"}, env_);
  EXPECT_EQ(run.exit_status, 0);
  // The preview, then the result whose stale entry carries its outcome.
  const std::string out = without_durations(run.out);
  const std::size_t second = out.find("}\n{\n");
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_EQ(out.find("\"outcome\""), out.find("\"outcome\": \"removed\""));
  EXPECT_GT(out.find("\"outcome\": \"removed\""), second);
  EXPECT_EQ(out.find("Removed"), std::string::npos);
  EXPECT_TRUE(out.ends_with("\"elapsed_ms\": N\n}\n"));
  EXPECT_FALSE(fs::exists(stale()));
}

TEST_F(RuntimeCommands, OnATerminalOnlyYesRemoves) {
  populate();
  const std::string preview = populated_text("vemi runtime resources: preview");
  const std::string question = "\nRemove the 1 entries verified stale above? Type yes: ";
  struct Case {
    std::string typed;
    std::string tail;
    int status;
  };
  const std::vector<Case> refusals = {
      {"y\n", "Nothing removed.\n", 1},
      {"YES\n", "Nothing removed.\n", 1},
      {"", "Nothing removed.\n", 1},  // end of input
  };
  for (const Case& c : refusals) {
    const TerminalRun run = run_on_terminal({"--runtime-clean"}, env_, c.typed);
    EXPECT_EQ(run.exit_status, c.status) << c.typed;
    EXPECT_EQ(without_durations(run.out), preview + question + c.tail) << c.typed;
    EXPECT_TRUE(fs::exists(stale() / "owner.json"));
  }
  const TerminalRun run = run_on_terminal({"--runtime-clean"}, env_, "  yes \t\n");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(without_durations(run.out),
            preview + question + "\nRemoved 1 of 1 entries; 0 could not be removed.\n");
  EXPECT_FALSE(fs::exists(stale()));
}

TEST_F(RuntimeCommands, AnUnusableRootIsReportedNotRepaired) {
  ASSERT_EQ(::mkdir(root().c_str(), 0755), 0);
  ::chmod(root().c_str(), 0755);
  const test::ProgramRun run = test::run_program(VEMI_EXE, {"--runtime-clean", "--yes"}, env_);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(without_durations(run.out),
            fmt::format("vemi runtime resources: preview\nbase: {} (Override); root: {}\n"
                        "root not scanned: others have access (mode 755)\n"
                        "0 candidates: 0 stale, 0 active, 0 own, 0 ambiguous, 0 foreign; 0 "
                        "removed; N ms\n\nNothing is verified stale; nothing removed.\n",
                        base().string(), root().string()));
  struct stat meta {};
  ASSERT_EQ(::lstat(root().c_str(), &meta), 0);
  EXPECT_EQ(meta.st_mode & 0777, 0755u);
}

// JSON holds only UTF-8: such a name is written with replacement characters
// and marked, never dropped with the rest of the report; the text agrees.
TEST_F(RuntimeCommands, APathThatIsNotUtf8IsShownWithReplacementsAndMarked) {
  ASSERT_EQ(::mkdir(root().c_str(), 0700), 0);
  test::write_fixture_file(root() / "bad\xff", "");
  const std::string shown = (root() / "bad\uFFFD").string();

  const test::ProgramRun json = test::run_program(VEMI_EXE, {"--runtime-status", "--json"}, env_);
  EXPECT_EQ(json.exit_status, 0);
  EXPECT_EQ(json.err, "");
  EXPECT_NE(
      json.out.find(fmt::format("\"path\": \"{}\",\n      \"path_not_utf8\": true,\n", shown)),
      std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"kind\": \"unknown\""), std::string::npos) << json.out;

  const test::ProgramRun text = test::run_program(VEMI_EXE, {"--runtime-status"}, env_);
  EXPECT_EQ(text.exit_status, 0);
  EXPECT_NE(
      text.out.find(shown + " (not valid UTF-8; shown with replacements)\n  type: unknown entry\n"),
      std::string::npos)
      << text.out;
}

}  // namespace
}  // namespace vem::native
