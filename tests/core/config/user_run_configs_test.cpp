// "run-configurations.json": fingerprints, the kept keys, and saves of several
// processes that meet at the lock file.

#include "core/config/user_run_configs.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/config/config_store.h"
#include "core/config/fingerprint.h"
#include "core/json/parse.h"
#include "core/support/files.h"
#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"

namespace vem::core::config {
namespace {

namespace fs = std::filesystem;
using test::files::names_in;
using test::files::read_file;
using test::files::write_file;

constexpr const char* kConflict =
    "your run configurations for all projects were changed in another window; close the editor "
    "and open it again to see them";

// Runs `body` in a child process, which ends with its result as exit status.
pid_t start_child(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  EXPECT_GT(pid, 0);
  return pid;
}

int exit_status_of(pid_t pid) {
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

run::UserFile file_named(std::string_view name) {
  run::UserFile file;
  file.version = 1;
  file.configurations = *json::parse(fmt::format(R"([{{"name": "{}"}}])", name));
  return file;
}

TEST(UserRunConfigs, FingerprintIsTheSha256OfTheBytes) {
  EXPECT_EQ(fingerprint(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(fingerprint("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(UserRunConfigs, LoadGivesTheFingerprintOfWhatItRead) {
  struct Case {
    const char* name;
    std::optional<std::string> text;  // none: no file
    bool parses;
  };
  const std::vector<Case> cases = {
      {"no file", std::nullopt, false},
      {"object", R"({"version": 2, "configurations": [], "z": 1, "a": {"b": null}})", true},
      {"null configurations", R"({"configurations": null})", true},
      {"array", "[]", false},
      {"version out of range", R"({"version": 4294967296})", false},
      {"version twice", R"({"version": 1, "version": 1})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempTree dir;
    test::LogCapture log;
    if (c.text) write_file(dir / "run-configurations.json", *c.text);
    const UserRunConfigs loaded = ConfigStore(dir.path()).load_user_run_configs();
    if (c.parses) {
      EXPECT_EQ(loaded.fingerprint, fingerprint(*c.text));
      EXPECT_TRUE(log.lines().empty());
    } else {
      EXPECT_EQ(loaded.fingerprint, "");
      EXPECT_EQ(loaded.file, run::UserFile{});
      EXPECT_EQ(log.contains({"config file is invalid; preserved a copy"}), c.text.has_value());
      EXPECT_FALSE(fs::exists(dir / "run-configurations.json"));
    }
  }
}

TEST(UserRunConfigs, OtherKeysSurviveALoadAndASave) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  write_file(dir / "run-configurations.json",
             R"({"zeta": [1], "configurations": [{"id": "a"}], "alpha": {"x": true}})");
  const UserRunConfigs loaded = store.load_user_run_configs();
  EXPECT_EQ(loaded.file.version, 0u);
  const Result<std::string> saved = store.save_user_run_configs(loaded.file, loaded.fingerprint);
  ASSERT_TRUE(saved.has_value()) << saved.error().to_string();
  EXPECT_EQ(read_file(dir / "run-configurations.json"), R"({
  "version": 0,
  "configurations": [
    {
      "id": "a"
    }
  ],
  "alpha": {
    "x": true
  },
  "zeta": [
    1
  ]
})");
  EXPECT_EQ(*saved, fingerprint(read_file(dir / "run-configurations.json")));
  EXPECT_EQ(test::files::permissions_of(dir / "run-configurations.json"), 0600u);
}

TEST(UserRunConfigs, SaveChecksTheFingerprintItWasGiven) {
  test::TempTree dir;
  const ConfigStore store(dir / "cfg");

  const Result<std::string> first = store.save_user_run_configs(file_named("first"), "");
  ASSERT_TRUE(first.has_value()) << first.error().to_string();
  EXPECT_EQ(first->size(), 64u);
  EXPECT_EQ(names_in(dir / "cfg"),
            (std::vector<std::string>{".run-configurations.json.lock", "run-configurations.json"}));

  const std::string written = read_file(dir / "cfg" / "run-configurations.json");
  const Result<std::string> stale = store.save_user_run_configs(file_named("second"), "");
  ASSERT_FALSE(stale.has_value());
  EXPECT_EQ(stale.error().to_string(), kConflict);
  EXPECT_EQ(read_file(dir / "cfg" / "run-configurations.json"), written);

  const Result<std::string> second = store.save_user_run_configs(file_named("second"), *first);
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(*second, *first);
  EXPECT_EQ(read_file(dir / "cfg" / ".run-configurations.json.lock"), "");
}

TEST(UserRunConfigs, SecondWindowOfAnotherProcessGetsTheConflict) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  ASSERT_TRUE(store.save_user_run_configs(file_named("start"), "").has_value());
  const UserRunConfigs mine = store.load_user_run_configs();

  const pid_t other = start_child([&] {
    const UserRunConfigs theirs = store.load_user_run_configs();
    return store.save_user_run_configs(file_named("theirs"), theirs.fingerprint) ? 0 : 1;
  });
  ASSERT_EQ(exit_status_of(other), 0);

  const Result<std::string> saved =
      store.save_user_run_configs(file_named("mine"), mine.fingerprint);
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().to_string(), kConflict);
  EXPECT_EQ(store.load_user_run_configs().file, file_named("theirs"));
}

TEST(UserRunConfigs, OfSeveralProcessesSavingAtOnceExactlyOneWins) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  ASSERT_TRUE(store.save_user_run_configs(file_named("start"), "").has_value());
  const std::string expected = store.load_user_run_configs().fingerprint;

  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  constexpr int kProcesses = 6;
  std::vector<pid_t> children;
  for (int i = 0; i < kProcesses; ++i) {
    children.push_back(start_child([&, i] {
      ::close(go[1]);
      char byte;
      (void)::read(go[0], &byte, 1);  // all start when the pipe closes
      const Result<std::string> saved =
          store.save_user_run_configs(file_named(fmt::format("child {}", i)), expected);
      if (saved) return 10 + i;
      return saved.error().to_string() == kConflict ? 1 : 2;
    }));
  }
  ::close(go[0]);
  ::close(go[1]);

  std::vector<int> winners;
  for (const pid_t child : children) {
    const int status = exit_status_of(child);
    if (status >= 10) {
      winners.push_back(status - 10);
    } else {
      EXPECT_EQ(status, 1);
    }
  }
  ASSERT_EQ(winners.size(), 1u);
  EXPECT_EQ(store.load_user_run_configs().file, file_named(fmt::format("child {}", winners[0])));
}

TEST(UserRunConfigs, SaveGivesUpOnALockHeldTooLong) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  int held[2];
  int release[2];
  ASSERT_EQ(::pipe(held), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = start_child([&] {
    ::close(held[0]);
    ::close(release[1]);
    const int fd =
        ::open((dir / ".run-configurations.json.lock").c_str(), O_WRONLY | O_CREAT, 0666);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return 1;
    (void)::write(held[1], "x", 1);
    char byte;
    (void)::read(release[0], &byte, 1);  // until the parent says so
    return 0;
  });
  ::close(held[1]);
  ::close(release[0]);
  char byte;
  ASSERT_EQ(::read(held[0], &byte, 1), 1);

  const Result<std::string> refused =
      store.save_user_run_configs(file_named("mine"), "", std::chrono::milliseconds(100));
  ASSERT_FALSE(refused.has_value());
  EXPECT_TRUE(refused.error().is<CoreError::Other>());
  EXPECT_EQ(refused.error().to_string(),
            "another window is still saving your run configurations for all projects; nothing "
            "was saved, try again in a moment");
  EXPECT_FALSE(fs::exists(dir / "run-configurations.json"));

  ::close(release[1]);
  ASSERT_EQ(exit_status_of(holder), 0);
  ::close(held[0]);
  EXPECT_TRUE(store.save_user_run_configs(file_named("mine"), "").has_value());
}

}  // namespace
}  // namespace vem::core::config
