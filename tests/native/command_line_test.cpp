// The command line of the executable, checked byte for byte on a child process.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "native/support/run_program.h"
#include "vemi_test_paths.h"

namespace vem::native {
namespace {

const std::string kHelp =
    "vemi 0.1.0\n"
    "\n"
    "Usage: vemi [PROJECT]\n"
    "\n"
    "  PROJECT        a folder to open as the project\n"
    "  -V, --version  print the version\n"
    "  --build-info   print the release identity and whether updates are on, as JSON\n"
    "  -h, --help     print this\n"
    "  --runtime-status [--json]\n"
    "                 list runtime resources of vemi processes; changes nothing\n"
    "  --runtime-clean [--yes]\n"
    "                 remove those verified stale, after showing them and asking\n"
    "\n"
    "Environment: VEMI_CONFIG_DIR (configuration directory), VEMI_RUNTIME_DIR (runtime "
    "directory base), VEMI_LOG (log filter).\n";

const std::string kVersion = "vemi 0.1.0\n";

const std::string kBuildInfo =
    "{\"arch\":\"x86_64\",\"channel\":null,\"commit\":null,\"feedOrReason\":\"Updates are off in "
    "this build: only official builds from vemi.dev update themselves. Development builds never "
    "check.\",\"release\":null,\"updates\":false,\"version\":\"0.1.0\"}\n";

// These runs name no display, so the application fails to start.

std::string refusal(const std::string& arg) {
  return "vemi: unknown option " + arg + " (try --help)\n";
}

struct Case {
  std::vector<std::string> args;
  std::string out;
  std::string err;
  int status;
};

TEST(CommandLine, FirstDecidingArgumentWins) {
  // The expected help text is itself checked first: the program's is
  // exactly 555 bytes, so a slip in this copy cannot pass for the program's.
  ASSERT_EQ(kHelp.size(), 555u);
  test::TempTree config;
  // Logging at its most verbose: nothing may be logged before the scan decides.
  // A runtime folder keeps the Wayland client library from complaining.
  const std::map<std::string, std::string> env = {{"VEMI_CONFIG_DIR", config.path().string()},
                                                  {"VEMI_LOG", "trace"},
                                                  {"NO_COLOR", "1"},
                                                  {"XDG_RUNTIME_DIR", config.path().string()}};
  const std::vector<Case> cases = {
      {{"-h"}, kHelp, "", 0},
      {{"--help"}, kHelp, "", 0},
      {{"-V"}, kVersion, "", 0},
      {{"--version"}, kVersion, "", 0},
      {{"--build-info"}, kBuildInfo, "", 0},
      {{"-h", "--bogus"}, kHelp, "", 0},
      {{"--bogus", "-h"}, "", refusal("--bogus"), 2},
      {{"--"}, "", refusal("--"), 2},
      {{"--Version"}, "", refusal("--Version"), 2},
      {{"--help=1"}, "", refusal("--help=1"), 2},
      {{"project", "--version"}, kVersion, "", 0},
      {{"-x", "-", "-v", "--build-info"}, kBuildInfo, "", 0},
      {{"--build-info", "--version"}, kBuildInfo, "", 0},
      {{"-V", "--help"}, kVersion, "", 0},
      {{"", "-h"}, kHelp, "", 0},
      {{"--\xff\xfe"}, "", refusal("--\xff\xfe"), 2},
      // Mode words and runtime commands count only as the first argument.
      {{"x", "--agent-hook-relay"}, "", refusal("--agent-hook-relay"), 2},
      {{"x", "--run-guard"}, "", refusal("--run-guard"), 2},
      {{"x", "--claude-shim"}, "", refusal("--claude-shim"), 2},
      {{"x", "--mcp-bridge"}, "", refusal("--mcp-bridge"), 2},
      {{"-V", "--mcp-bridge"}, kVersion, "", 0},
      {{"x", "--runtime-status"}, "", refusal("--runtime-status"), 2},
      {{"x", "--runtime-clean", "--yes"}, "", refusal("--runtime-clean"), 2},
      // Neither options nor a project: the application starts without one.
      {{"-"}, "", test::kNoWindowError, 1},
      {{"-x"}, "", test::kNoWindowError, 1},
      {{"-v"}, "", test::kNoWindowError, 1},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& arg : c.args)
      shown += "[" + arg + "]";
    const test::ProgramRun run = test::run_program(VEMI_EXE, c.args, env);
    EXPECT_EQ(run.exit_status, c.status) << shown;
    EXPECT_EQ(run.out, c.out) << shown;
    if (c.status == 1) {
      // The application started, so its start is logged before the failure.
      EXPECT_TRUE(run.err.ends_with(c.err)) << shown << run.err;
    } else {
      EXPECT_EQ(run.err, c.err) << shown;
    }
  }
}

TEST(CommandLine, ModeWordsWithoutTheirModesAreUnknownOptions) {
  // A mode that is not part of this executable yet is refused like any
  // other unknown option when it is named first.
  for (const std::string word : {"--agent-hook-relay", "--claude-shim", "--mcp-bridge"}) {
    const test::ProgramRun run = test::run_program(VEMI_EXE, {word, "--help"});
    EXPECT_EQ(run.exit_status, 2) << word;
    EXPECT_EQ(run.out, "") << word;
    EXPECT_EQ(run.err, refusal(word)) << word;
  }
}

TEST(CommandLine, AfterARuntimeCommandOnlyItsOwnFlagsCount) {
  const std::vector<Case> cases = {
      {{"--runtime-status", "--help"}, "", "vemi: unknown option --help for --runtime-status\n", 2},
      {{"--runtime-status", "--yes"}, "", "vemi: unknown option --yes for --runtime-status\n", 2},
      {{"--runtime-status", "--json", "x"}, "", "vemi: unknown option x for --runtime-status\n", 2},
      {{"--runtime-clean", "--version"},
       "",
       "vemi: unknown option --version for --runtime-clean\n",
       2},
      {{"--runtime-clean", "--yes", "--yes=1"},
       "",
       "vemi: unknown option --yes=1 for --runtime-clean\n",
       2},
  };
  for (const Case& c : cases) {
    // The refusal comes before the runtime directory is even located.
    const test::ProgramRun run =
        test::run_program(VEMI_EXE, c.args, {{"VEMI_RUNTIME_DIR", "/nonexistent/base"}});
    EXPECT_EQ(run.exit_status, c.status) << c.args.back();
    EXPECT_EQ(run.out, c.out) << c.args.back();
    EXPECT_EQ(run.err, c.err) << c.args.back();
  }
}

TEST(CommandLine, PrintingAndRefusingNeedNoConfigurationDirectory) {
  // No way to find a configuration directory: options still answer, because
  // they are decided before anything is located or read.
  const std::map<std::string, std::string> env = {{"HOME", ""}};
  EXPECT_EQ(test::run_program(VEMI_EXE, {"--version"}, env).out, kVersion);
  const test::ProgramRun refused = test::run_program(VEMI_EXE, {"--nope"}, env);
  EXPECT_EQ(refused.exit_status, 2);
  EXPECT_EQ(refused.err, refusal("--nope"));
}

}  // namespace
}  // namespace vem::native
