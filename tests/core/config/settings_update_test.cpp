// Changing one key of "settings.json" while other processes change others:
// each change is a read, change and write under the configuration folder's
// lock, so no process loses another's change.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/config/config_store.h"
#include "core/config/settings.h"
#include "core/support/temp_tree.h"

namespace vem::core::config {
namespace {

// Adds its own entries to the exclude list, one locked change at a time.
void add_entries(const ConfigStore& store, char prefix, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string entry = prefix + std::to_string(i);
    Result<Settings> written = store.update_settings(Settings{}, [&](Settings settings) {
      settings.explorer_exclude.push_back(entry);
      return settings;
    });
    if (!written) ::_exit(2);
  }
}

TEST(SettingsUpdate, TwoProcessesChangingTheFileKeepEveryChange) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  ASSERT_TRUE(store.save(Settings{}).has_value());
  constexpr int kEach = 40;
  std::vector<pid_t> children;
  for (const char prefix : {'a', 'b'}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      add_entries(ConfigStore(dir.path()), prefix, kEach);
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }

  const std::vector<std::string> entries = store.load_settings().explorer_exclude;
  for (const char prefix : {'a', 'b'}) {
    for (int i = 0; i < kEach; ++i) {
      const std::string entry = prefix + std::to_string(i);
      EXPECT_NE(std::find(entries.begin(), entries.end(), entry), entries.end()) << entry;
    }
  }
}

TEST(SettingsUpdate, ChangeStartsFromTheFileNotFromTheCallersCopy) {
  test::TempTree dir;
  const ConfigStore first(dir.path());
  const ConfigStore second(dir.path());
  Settings seen_by_second = second.load_settings();

  ASSERT_TRUE(first.update_settings(Settings{}, [](Settings s) {
    s.theme = "light";
    return s;
  }));
  Result<Settings> written = second.update_settings(seen_by_second, [](Settings s) {
    s.editor_font_size = 20;
    return s;
  });
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->theme, "light");
  const Settings on_disk = first.load_settings();
  EXPECT_EQ(on_disk.theme, "light");
  EXPECT_EQ(on_disk.editor_font_size, 20u);
}

TEST(SettingsUpdate, UnreadableFileStartsFromTheCallersSettings) {
  test::TempTree dir;
  dir.write("settings.json", "{ not json");
  const ConfigStore store(dir.path());
  Settings current;
  current.theme = "dark";
  Result<Settings> written = store.update_settings(current, [](Settings s) {
    s.editor_word_wrap = true;
    return s;
  });
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(store.load_settings().theme, "dark");
  EXPECT_TRUE(store.load_settings().editor_word_wrap);
}

TEST(SettingsUpdate, LockHeldElsewhereRefusesWithoutWriting) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  ASSERT_TRUE(store.save(Settings{}).has_value());
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Holds the lock inside a change until the parent lets go.
    const ConfigStore held(dir.path());
    (void)held.update_settings(Settings{}, [&](Settings s) {
      char byte = 1;
      if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
      if (::read(release[0], &byte, 1) != 1) ::_exit(4);
      return s;
    });
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  Result<Settings> refused = store.update_settings(
      Settings{},
      [](Settings s) {
        s.theme = "light";
        return s;
      },
      std::chrono::milliseconds(60));
  ASSERT_FALSE(refused.has_value());
  EXPECT_NE(refused.error().to_string().find("another window is still saving the settings"),
            std::string::npos);
  ASSERT_EQ(::write(release[1], &byte, 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(store.load_settings().theme, "high-contrast-dark");
  for (int fd : {ready[0], ready[1], release[0], release[1]})
    ::close(fd);
}

}  // namespace
}  // namespace vem::core::config
