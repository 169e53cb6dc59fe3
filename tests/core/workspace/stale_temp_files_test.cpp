// The sweep of temporary files that saves cut short by a kill leave behind in
// the configuration folder and in ".vemi": only the program's own names, only
// when unchanged for a while and unlocked, never links or folders.

#include "core/workspace/stale_temp_files.h"

#include <chrono>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/config/config_store.h"
#include "core/project/project.h"
#include "core/support/files.h"
#include "core/support/temp_tree.h"

namespace vem::core::workspace {
namespace {

namespace fs = std::filesystem;

void write_aged(const fs::path& file, std::chrono::seconds age) {
  test::files::write_file(file, "partial");
  const timespec then{std::time(nullptr) - age.count(), 0};
  const timespec times[2] = {then, then};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(StaleTempFiles, OnlyTheProgramsOwnNamesCount) {
  struct Case {
    const char* name;
    bool own;
  };
  const Case cases[] = {
      {".settings.json.4242.7.tmp", true},
      {".run-configurations.json.1.0.tmp", true},
      {".workspace.json.vemi-0a1b2c3d.tmp", true},
      {"..vemi-0a1b2c3d.tmp", true},  // atomic_write of a nameless target
      {".settings.json.tmp", false},
      {".settings.json.42.tmp", false},
      {".settings.json.x2.7.tmp", false},
      {"settings.json.4242.7.tmp", false},
      {".workspace.json.vemi-0A1B2C3D.tmp", false},
      {".workspace.json.vemi-0a1b2c3.tmp", false},
      {".workspace.json.vemi-0a1b2c3d.tmp~", false},
      {".notes.tmp", false},
      {"..4242.7.tmp", false},
      {"project.json", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_own_temp_name(c.name), c.own) << c.name;
  }
}

TEST(StaleTempFiles, RemovesOnlyOldUnlockedOwnFiles) {
  test::TempTree tree;
  const fs::path dir = tree.path();
  write_aged(dir / ".settings.json.4242.7.tmp", std::chrono::hours(1));
  write_aged(dir / ".workspace.json.vemi-0a1b2c3d.tmp", std::chrono::hours(1));
  write_aged(dir / ".state.json.4242.8.tmp", std::chrono::seconds(0));  // being written
  write_aged(dir / ".keymap.json.4242.9.tmp", std::chrono::hours(1));
  write_aged(dir / "notes.4242.1.tmp", std::chrono::hours(1));  // not ours
  write_aged(dir / "settings.json", std::chrono::hours(1));
  ASSERT_EQ(::mkdir((dir / ".x.vemi-00000000.tmp").c_str(), 0700), 0);
  write_aged(dir / "target", std::chrono::hours(1));
  fs::create_symlink(dir / "target", dir / ".link.json.1.1.tmp");

  // A writer that still holds its lock keeps its file, however old it looks.
  const int writer = ::open((dir / ".keymap.json.4242.9.tmp").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);

  EXPECT_EQ(remove_stale_temp_files(dir), 2u);
  ::close(writer);

  EXPECT_FALSE(fs::exists(dir / ".settings.json.4242.7.tmp"));
  EXPECT_FALSE(fs::exists(dir / ".workspace.json.vemi-0a1b2c3d.tmp"));
  for (const char* kept : {".state.json.4242.8.tmp", ".keymap.json.4242.9.tmp", "notes.4242.1.tmp",
                           "settings.json", ".x.vemi-00000000.tmp", "target"}) {
    EXPECT_TRUE(fs::exists(dir / kept)) << kept;
  }
  EXPECT_TRUE(fs::is_symlink(dir / ".link.json.1.1.tmp"));
}

TEST(StaleTempFiles, AMissingFolderIsNothingToDo) {
  test::TempTree tree;
  EXPECT_EQ(remove_stale_temp_files(tree.path() / "absent"), 0u);
}

TEST(StaleTempFiles, TheConfigurationFolderAndTheProjectFolderAreSwept) {
  test::TempTree tree;
  const fs::path config = tree.path() / "config";
  fs::create_directory(config);
  write_aged(config / ".settings.json.999999.3.tmp", std::chrono::hours(2));
  EXPECT_EQ(config::ConfigStore(config).remove_stale_temp_files(), 1u);
  EXPECT_FALSE(fs::exists(config / ".settings.json.999999.3.tmp"));

  const fs::path root = tree.path() / "project";
  fs::create_directories(root / ".vemi");
  write_aged(root / ".vemi" / ".workspace.json.vemi-deadbeef.tmp", std::chrono::hours(2));
  EXPECT_EQ(project::Project(root).remove_stale_temp_files(), 1u);
  EXPECT_FALSE(fs::exists(root / ".vemi" / ".workspace.json.vemi-deadbeef.tmp"));
}

TEST(StaleTempFiles, AProjectFolderThatIsALinkIsLeftAlone) {
  test::TempTree tree;
  const fs::path elsewhere = tree.path() / "elsewhere";
  fs::create_directory(elsewhere);
  write_aged(elsewhere / ".workspace.json.vemi-deadbeef.tmp", std::chrono::hours(2));
  const fs::path root = tree.path() / "project";
  fs::create_directory(root);
  fs::create_directory_symlink(elsewhere, root / ".vemi");
  EXPECT_EQ(project::Project(root).remove_stale_temp_files(), 0u);
  EXPECT_TRUE(fs::exists(elsewhere / ".workspace.json.vemi-deadbeef.tmp"));
}

}  // namespace
}  // namespace vem::core::workspace
