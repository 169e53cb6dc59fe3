// Locating the configuration directory and moving the older folder to its new
// name, on real folders under a temporary directory.

#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/agent_tasks/task_file.h"
#include "core/config/config_store.h"
#include "core/config/environment.h"
#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"
#include "core/support/unprivileged.h"

namespace vem::core::config {
namespace {

namespace fs = std::filesystem;

Environment env_of(std::map<std::string, std::string> variables,
                   std::optional<std::string> account_home = std::nullopt) {
  return Environment{
      .variable = [variables =
                       std::move(variables)](std::string_view name) -> std::optional<std::string> {
        const auto it = variables.find(std::string(name));
        if (it == variables.end()) return std::nullopt;
        return it->second;
      },
      .account_home = [account_home] { return account_home; },
  };
}

class ConfigLocation : public ::testing::Test {
 protected:
  void make_folder(const fs::path& folder, const std::string& file) {
    fs::create_directories(folder);
    std::ofstream(folder / file) << "{}";
  }

  test::TempTree tree_;
  const fs::path base_ = tree_.path();
};

TEST_F(ConfigLocation, EnvironmentDecidesTheDirectory) {
  const std::string home = base_.string();
  struct Case {
    std::string name;
    Environment env;
    fs::path dir;
  };
  const std::vector<Case> cases = {
      {"empty VEMI_CONFIG_DIR counts as set", env_of({{"VEMI_CONFIG_DIR", ""}, {"HOME", home}}),
       ""},
      {"relative VEMI_CONFIG_DIR wins over the rest",
       env_of({{"VEMI_CONFIG_DIR", "rel/cfg"}, {"VEM_IDE_CONFIG_DIR", "/old"}, {"HOME", home}}),
       "rel/cfg"},
      {"older variable", env_of({{"VEM_IDE_CONFIG_DIR", "old/cfg"}, {"HOME", home}}), "old/cfg"},
      {"absolute XDG_CONFIG_HOME", env_of({{"XDG_CONFIG_HOME", home + "/xdg"}}),
       base_ / "xdg" / "vemi"},
      {"relative XDG_CONFIG_HOME is ignored", env_of({{"XDG_CONFIG_HOME", "xdg"}, {"HOME", home}}),
       base_ / ".config" / "vemi"},
      {"empty XDG_CONFIG_HOME is ignored", env_of({{"XDG_CONFIG_HOME", ""}, {"HOME", home}}),
       base_ / ".config" / "vemi"},
      {"HOME before the user database", env_of({{"HOME", home}}, "/elsewhere"),
       base_ / ".config" / "vemi"},
      {"user database when HOME is not set", env_of({}, home), base_ / ".config" / "vemi"},
  };
  for (const Case& c : cases) {
    const Result<ConfigStore> store = ConfigStore::default_location(c.env);
    ASSERT_TRUE(store.has_value()) << c.name;
    EXPECT_EQ(store->dir(), c.dir) << c.name;
  }
}

TEST_F(ConfigLocation, NoHomeFolderMeansNoDirectory) {
  const std::vector<Environment> envs = {
      env_of({}),
      env_of({}, "relative/home"),
      env_of({{"HOME", ""}}, base_.string()),  // set but unusable: nothing is guessed
      env_of({{"HOME", "relative"}}, base_.string()),
      env_of({{"XDG_CONFIG_HOME", "relative"}}),
  };
  for (const Environment& env : envs) {
    const Result<ConfigStore> store = ConfigStore::default_location(env);
    ASSERT_FALSE(store.has_value());
    EXPECT_TRUE(store.error().is<CoreError::Other>());
    EXPECT_EQ(store.error().to_string(), "no configuration directory on this platform");
  }
}

TEST_F(ConfigLocation, ConfigDirVariableMovesNothing) {
  make_folder(base_ / ".config" / "vem-ide", "settings.json");
  const auto store = ConfigStore::default_location(
      env_of({{"VEMI_CONFIG_DIR", (base_ / "mine").string()}, {"HOME", base_.string()}}));
  ASSERT_TRUE(store.has_value());
  EXPECT_EQ(store->dir(), base_ / "mine");
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(base_ / ".config" / "vem-ide")));
  EXPECT_FALSE(fs::exists(base_ / ".config" / "vemi"));
  EXPECT_FALSE(fs::exists(base_ / "mine"));  // located, not created
}

TEST_F(ConfigLocation, NothingThereIsNotCreated) {
  test::LogCapture log;
  EXPECT_EQ(app_dir(base_), base_ / "vemi");
  EXPECT_TRUE(fs::is_empty(base_));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ConfigLocation, BothFoldersPresentLeavesTheOlderAlone) {
  make_folder(base_ / "vem-ide", "old.json");
  make_folder(base_ / "vemi", "new.json");
  test::LogCapture log;
  EXPECT_EQ(app_dir(base_), base_ / "vemi");
  EXPECT_TRUE(fs::is_regular_file(base_ / "vem-ide" / "old.json"));
  EXPECT_FALSE(fs::is_symlink(base_ / "vem-ide"));
  EXPECT_FALSE(fs::exists(base_ / "vemi" / "old.json"));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ConfigLocation, OlderFolderIsMovedAndLinkedOnce) {
  make_folder(base_ / "vem-ide", "settings.json");
  {
    test::LogCapture log;
    EXPECT_EQ(app_dir(base_), base_ / "vemi");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(
        log.contains({" INFO vem_core::config: moved to the new name",
                      "from=" + (base_ / "vem-ide").string(), "to=" + (base_ / "vemi").string()}));
  }
  EXPECT_TRUE(fs::is_regular_file(base_ / "vemi" / "settings.json"));
  ASSERT_TRUE(fs::is_symlink(base_ / "vem-ide"));
  EXPECT_EQ(fs::read_symlink(base_ / "vem-ide"), "vemi");
  EXPECT_TRUE(fs::is_regular_file(base_ / "vem-ide" / "settings.json"));

  // Next start: the link is no real directory, so nothing more happens.
  test::LogCapture log;
  EXPECT_EQ(app_dir(base_), base_ / "vemi");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(fs::read_symlink(base_ / "vem-ide"), "vemi");
}

TEST_F(ConfigLocation, OnlyARealOlderDirectoryIsMoved) {
  // A file, a link to a directory elsewhere and a dangling link under the old
  // name are all left alone.
  make_folder(base_ / "elsewhere", "x.json");
  const std::vector<std::function<void(const fs::path&)>> olds = {
      [](const fs::path& p) { std::ofstream(p) << "not a folder"; },
      [this](const fs::path& p) { fs::create_directory_symlink(base_ / "elsewhere", p); },
      [](const fs::path& p) { fs::create_symlink("missing", p); },
  };
  for (const auto& make_old : olds) {
    const fs::path older = base_ / "vem-ide";
    make_old(older);
    EXPECT_EQ(app_dir(base_), base_ / "vemi");
    EXPECT_FALSE(fs::exists(fs::symlink_status(base_ / "vemi")));
    fs::remove(older);
  }
}

TEST_F(ConfigLocation, CurrentNameInAnyFormBlocksTheMove) {
  make_folder(base_ / "vem-ide", "settings.json");
  fs::create_symlink("missing", base_ / "vemi");  // even a dangling link
  EXPECT_EQ(app_dir(base_), base_ / "vemi");
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(base_ / "vem-ide")));
}

TEST_F(ConfigLocation, FailedMoveKeepsWorkingInTheOlderFolder) {
  make_folder(base_ / "vem-ide", "settings.json");
  fs::permissions(base_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
  if (geteuid() != 0) {
    fs::permissions(base_, fs::perms::owner_write, fs::perm_options::remove);
  }
  const int status = test::run_unprivileged([this] {
    test::LogCapture log;
    const fs::path answer = app_dir(base_);
    return answer == base_ / "vem-ide" && log.lines().size() == 1 &&
           log.contains({" WARN vem_core::config: cannot move the directory to its new name",
                         "from=" + (base_ / "vem-ide").string(), "error=\"I/O error: "});
  });
  fs::permissions(base_, fs::perms::owner_write, fs::perm_options::add);
  ASSERT_NE(status, 3) << "cannot drop root's rights";
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(base_ / "vem-ide")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(base_ / "vemi")));
}

TEST(AgentTaskFile, FolderIsTheDirectoryMadeAbsolute) {
  const fs::path cwd = fs::current_path();
  struct Case {
    fs::path dir;
    fs::path folder;
  };
  const Case cases[] = {
      {"/cfg/../vemi", "/cfg/../vemi"},
      {"rel/cfg", cwd / "rel/cfg"},
      {"", ""},
  };
  for (const Case& c : cases) {
    const agent_tasks::TaskFile file = ConfigStore(c.dir).agent_task_file();
    EXPECT_EQ(file.folder, c.folder) << c.dir;
    EXPECT_EQ(file.lock_wait, std::chrono::seconds(5));
  }
}

}  // namespace
}  // namespace vem::core::config
