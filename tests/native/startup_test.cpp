// The start-up of the desktop application up to the window shell: logging,
// the project argument, the configuration directory, the start record, and
// the failure to start without a desktop to open windows on.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "native/support/run_program.h"
#include "vemi_test_paths.h"

namespace vem::native {
namespace {

namespace fs = std::filesystem;

// The environment of these runs names no display.
const std::string kNoConfig = "vemi: no configuration directory on this platform\n";

// Without a runtime folder the Wayland client library complains on standard
// error before SDL gives up; with one it fails quietly.
std::map<std::string, std::string> quiet(std::map<std::string, std::string> env) {
  static const test::TempTree runtime;
  env.emplace("XDG_RUNTIME_DIR", runtime.path().string());
  return env;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TEST(Startup, NoConfigurationDirectoryEndsWithStatusOne) {
  // A HOME that is set but names no absolute folder is not replaced by a
  // guess, so these fail the same way on every machine.
  const std::vector<std::map<std::string, std::string>> envs = {
      {{"HOME", ""}},
      {{"HOME", "relative/home"}},
      {{"HOME", ""}, {"XDG_CONFIG_HOME", "relative/config"}},
  };
  for (const auto& env : envs) {
    const test::ProgramRun run = test::run_program(VEMI_EXE, {}, quiet(env));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, kNoConfig);
  }
}

TEST(Startup, LogsTheStartThenFailsWithoutADisplay) {
  test::TempTree config;
  const test::ProgramRun run = test::run_program(
      VEMI_EXE, {}, quiet({{"VEMI_CONFIG_DIR", config.path().string()}, {"NO_COLOR", "1"}}));
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, "");
  const auto lines = lines_of(run.err);
  ASSERT_EQ(lines.size(), 2u) << run.err;
  // The default filter lets the host's info records through.
  EXPECT_TRUE(lines[0].ends_with(
      " INFO vemi: starting vemi (native) config_dir=" + config.path().string() + " version=0.1.0"))
      << lines[0];
  EXPECT_EQ(lines[1] + "\n", test::kNoWindowError);
}

TEST(Startup, LogFilterComesFromTheEnvironment) {
  test::TempTree config;
  const test::ProgramRun run = test::run_program(
      VEMI_EXE, {}, quiet({{"VEMI_CONFIG_DIR", config.path().string()}, {"VEMI_LOG", "warn"}}));
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err, test::kNoWindowError);
}

TEST(Startup, ConfigurationDirectoryFollowsTheEnvironment) {
  test::TempTree home;
  fs::create_directories(home.path() / ".config" / "vem-ide");
  std::ofstream(home.path() / ".config" / "vem-ide" / "settings.json") << "{}";
  struct Case {
    std::map<std::string, std::string> env;
    std::string config_dir;  // as the log line shows it
  };
  const std::string h = home.path().string();
  const std::vector<Case> cases = {
      // Used unchanged, even relative or empty, and no folder is moved.
      {{{"VEMI_CONFIG_DIR", "relative/dir"}, {"VEM_IDE_CONFIG_DIR", "/older"}, {"HOME", h}},
       "relative/dir"},
      {{{"VEMI_CONFIG_DIR", ""}, {"HOME", h}}, "\"\""},
      {{{"VEM_IDE_CONFIG_DIR", "/older"}, {"HOME", h}}, "/older"},
      {{{"XDG_CONFIG_HOME", h + "/xdg"}, {"HOME", "relative"}}, h + "/xdg/vemi"},
      // Last, since it moves the older folder to its new name.
      {{{"XDG_CONFIG_HOME", "relative"}, {"HOME", h}}, h + "/.config/vemi"},
  };
  for (const Case& c : cases) {
    auto env = c.env;
    env["NO_COLOR"] = "1";
    const test::ProgramRun run = test::run_program(VEMI_EXE, {}, quiet(env));
    EXPECT_EQ(run.exit_status, 1) << c.config_dir;
    EXPECT_NE(run.err.find(" INFO vemi: starting vemi (native) config_dir=" + c.config_dir +
                           " version=0.1.0\n"),
              std::string::npos)
        << run.err;
  }
  EXPECT_TRUE(fs::is_regular_file(home.path() / ".config" / "vemi" / "settings.json"));
  EXPECT_TRUE(fs::is_symlink(home.path() / ".config" / "vem-ide"));
}

TEST(Startup, ProjectArgumentThatCannotBeResolvedIsDroppedSilently) {
  test::TempTree work;
  fs::create_directory(work.path() / "a");
  const std::map<std::string, std::string> env = {
      {"VEMI_CONFIG_DIR", (work.path() / "config").string()}, {"VEMI_LOG", "off"}};
  const std::vector<std::vector<std::string>> cases = {
      {"a", "b"}, {"missing", "a"}, {""}, {"", "a"}, {"a/../a", "-x"}, {"\xff\xfe"},
  };
  for (const auto& args : cases) {
    const test::ProgramRun run = test::run_program(VEMI_EXE, args, quiet(env), work.path());
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, test::kNoWindowError);
  }
}

}  // namespace
}  // namespace vem::native
