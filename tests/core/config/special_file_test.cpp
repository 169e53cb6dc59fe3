// A FIFO (or anything else that is not a regular file) where a per-user file
// belongs: every reader treats it as unreadable and goes on with defaults, and
// no save that holds the run-configurations lock waits on it.

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/config/app_state.h"
#include "core/config/branch_prefs.h"
#include "core/config/command_history.h"
#include "core/config/config_store.h"
#include "core/config/file_names.h"
#include "core/config/github_accounts.h"
#include "core/config/recent_files.h"
#include "core/config/run_approvals.h"
#include "core/config/run_history.h"
#include "core/config/search_history.h"
#include "core/config/settings.h"
#include "core/config/user_run_configs.h"
#include "core/env_profiles/profile_store.h"
#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"

namespace vem::core::config {
namespace {

namespace fs = std::filesystem;

// Runs the operation with a generous bound. Should it hang on the FIFO, the
// FIFO's other end is opened and closed so that the operation (and the test)
// can finish, and the hang is reported as the failure it is.
void expect_returns(const fs::path& fifo, const std::function<void()>& operation) {
  std::future<void> done = std::async(std::launch::async, operation);
  if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return;
  ADD_FAILURE() << "waited on the FIFO at " << fifo;
  for (int flags : {O_WRONLY | O_NONBLOCK, O_RDONLY | O_NONBLOCK}) {
    const int fd = ::open(fifo.c_str(), flags | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
  }
  done.wait();
}

struct Reader {
  std::string_view file;
  std::function<void(const ConfigStore&)> read;
};

TEST(SpecialFile, EveryLoaderTreatsAFifoAsUnreadable) {
  const Reader readers[] = {
      {kSettingsFile, [](const ConfigStore& s) { EXPECT_EQ(s.load_settings(), Settings{}); }},
      {kSettingsFile,
       [](const ConfigStore& s) { EXPECT_FALSE(s.read_settings_if_valid().has_value()); }},
      {kSettingsFile,
       [](const ConfigStore& s) {
         Settings current;
         current.editor_tab_size = 3;
         EXPECT_EQ(s.load_settings_or(current), current);
       }},
      {kStateFile, [](const ConfigStore& s) { s.load_state(); }},
      {kKeymapFile, [](const ConfigStore& s) { EXPECT_TRUE(s.load_keymap().empty()); }},
      {kBranchPrefsFile, [](const ConfigStore& s) { s.load_branch_prefs(); }},
      {kGitHubAccountsFile, [](const ConfigStore& s) { s.load_github_accounts(); }},
      {kTrustedProjectsFile, [](const ConfigStore& s) { s.load_trusted_projects(); }},
      {kRunApprovalsFile, [](const ConfigStore& s) { s.load_run_approvals(); }},
      {kRunHistoryFile, [](const ConfigStore& s) { s.load_run_history(); }},
      {kRunHistoryFile,
       [](const ConfigStore& s) {
         const Result<std::size_t> cleared = s.clear_runs("/some/project");
         if (cleared) {
           EXPECT_EQ(*cleared, 0u);
         }
       }},
      {kUserRunConfigsFile, [](const ConfigStore& s) { s.load_user_run_configs(); }},
      {kRecentFilesFile, [](const ConfigStore& s) { s.load_recent_files(); }},
      {kSearchHistoryFile, [](const ConfigStore& s) { s.load_search_history(); }},
      {kCommandHistoryFile, [](const ConfigStore& s) { s.load_command_history(); }},
      {kEnvProfilesFile, [](const ConfigStore& s) { s.load_env_profiles(); }},
  };
  for (const Reader& reader : readers) {
    SCOPED_TRACE(std::string(reader.file));
    test::TempTree dir;
    const fs::path fifo = dir.path() / reader.file;
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    test::LogCapture log;
    expect_returns(fifo, [&] { reader.read(ConfigStore(dir.path())); });
    // Nothing was moved aside or replaced: the FIFO is still there.
    struct stat status {};
    ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
  }
}

TEST(SpecialFile, TheLoadRuleLogsItAsUnreadable) {
  test::TempTree dir;
  const fs::path fifo = dir.path() / kSettingsFile;
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  test::LogCapture log;
  expect_returns(fifo, [&] { ConfigStore(dir.path()).load_settings(); });
  EXPECT_TRUE(log.contains({"cannot read config; using defaults", "not a regular file"}));
}

TEST(SpecialFile, ASaveDoesNotWaitOnAFifoInTheLocksPlace) {
  test::TempTree dir;
  const fs::path fifo = dir.path() / kUserRunConfigsLockFile;
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  expect_returns(fifo, [&] {
    const ConfigStore store(dir.path());
    const Result<std::string> saved = store.save_user_run_configs(run::UserFile{}, "");
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error().to_string().find("not a regular file") != std::string::npos, true)
        << saved.error().to_string();
  });
  EXPECT_FALSE(fs::exists(dir.path() / kUserRunConfigsFile));
}

TEST(SpecialFile, ADirectoryInAFilesPlaceGivesDefaults) {
  test::TempTree dir;
  fs::create_directory(dir.path() / kKeymapFile);
  test::LogCapture log;
  EXPECT_TRUE(ConfigStore(dir.path()).load_keymap().empty());
  EXPECT_TRUE(fs::is_directory(dir.path() / kKeymapFile));
}

}  // namespace
}  // namespace vem::core::config
