// The process's runtime instance on real folders: what it makes, how its
// folders come and go, and what a shutdown removes or leaves for the sweep.

#include "core/runtime/instance.h"

#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/runtime/marker.h"
#include "core/support/log_capture.h"
#include "core/support/runtime_fixture.h"

namespace vem::core::runtime {
namespace {

namespace fs = std::filesystem;

mode_t mode_of(const fs::path& path) {
  struct stat meta {};
  EXPECT_EQ(::lstat(path.c_str(), &meta), 0) << path;
  return meta.st_mode & 0777;
}

bool locked_by_someone(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(fd, 0);
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class RuntimeInstance : public ::testing::Test {
 protected:
  std::shared_ptr<Instance> make() {
    auto made = Instance::create(Location::at(temp_.path(), BaseSource::Override), kMaxResources);
    EXPECT_TRUE(made.has_value()) << made.error().to_string();
    return made ? *made : nullptr;
  }
  test::TempTree temp_;
};

TEST_F(RuntimeInstance, MakesALockedPrivateDirectoryWithItsOwnerRecord) {
  const auto instance = make();
  ASSERT_TRUE(instance);
  EXPECT_TRUE(
      std::regex_match(instance->id(), std::regex("[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}")))
      << instance->id();
  EXPECT_EQ(instance->dir(), temp_.path() / "vemi" / instance->id().substr(0, 16));
  EXPECT_EQ(mode_of(temp_.path() / "vemi"), 0700u);
  EXPECT_EQ(mode_of(instance->dir()), 0700u);
  EXPECT_EQ(mode_of(instance->dir() / "lock"), 0600u);
  EXPECT_EQ(mode_of(instance->dir() / "owner.json"), 0600u);
  EXPECT_EQ(names_in(instance->dir()), (std::vector<std::string>{"lock", "owner.json"}));
  EXPECT_TRUE(locked_by_someone(instance->dir() / "lock"));

  const auto marker = Marker::read(instance->dir());
  ASSERT_TRUE(marker.has_value()) << marker.error().to_string();
  EXPECT_EQ(marker->instance, instance->id());
  EXPECT_EQ(marker->process, ProcessIdentity::self());
  EXPECT_EQ(marker->process, instance->owner());
  EXPECT_EQ(marker->uid, geteuid());
  EXPECT_EQ(marker->machine, machine_id());
  EXPECT_EQ(marker->version, "0.1.0");

  // Two instances of one user sit side by side, each with its own lock.
  const auto second = make();
  ASSERT_TRUE(second);
  EXPECT_NE(second->dir(), instance->dir());
  EXPECT_TRUE(locked_by_someone(second->dir() / "lock"));
}

TEST_F(RuntimeInstance, FoldersAreNamedByKindAndGoWithTheirHandles) {
  const auto instance = make();
  ASSERT_TRUE(instance);
  fs::path hooks_path;
  {
    auto hooks = Instance::create_dir(instance, ResourceKind::Hooks, "window 1");
    auto env = Instance::create_dir(instance, ResourceKind::Env, "application");
    ASSERT_TRUE(hooks.has_value() && env.has_value());
    hooks_path = hooks->path();
    EXPECT_TRUE(std::regex_match(hooks_path.filename().string(), std::regex("hooks-[0-9a-f]{8}")));
    EXPECT_TRUE(std::regex_match(env->path().filename().string(), std::regex("env-[0-9a-f]{8}")));
    EXPECT_EQ(mode_of(hooks_path), 0700u);
    EXPECT_EQ(hooks->number(), 1u);
    EXPECT_EQ(env->number(), 2u);

    const auto resources = instance->resources();
    ASSERT_EQ(resources.size(), 2u);
    EXPECT_EQ(resources[0].purpose, "window 1");
    EXPECT_EQ(resources[0].kind, ResourceKind::Hooks);
    EXPECT_EQ(resources[1].path, env->path());
    test::write_fixture_file(env->path() / "dev.sh", "export A=1\n");
  }
  EXPECT_TRUE(instance->resources().empty());
  EXPECT_EQ(names_in(instance->dir()), (std::vector<std::string>{"lock", "owner.json"}));
  EXPECT_TRUE(instance->failures().empty());
}

TEST_F(RuntimeInstance, RefusesThe257thFolderUntilOneIsDropped) {
  const auto instance = make();
  ASSERT_TRUE(instance);
  std::vector<RuntimeDir> held;
  for (std::size_t i = 0; i < kMaxResources; ++i) {
    auto dir = Instance::create_dir(instance, ResourceKind::Mcp, "window 1");
    ASSERT_TRUE(dir.has_value()) << i;
    held.push_back(std::move(*dir));
  }
  const auto refused = Instance::create_dir(instance, ResourceKind::Mcp, "window 1");
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().to_string(),
            "too many runtime directories (256): close windows or terminals first");
  held.pop_back();
  EXPECT_TRUE(Instance::create_dir(instance, ResourceKind::Mcp, "window 1").has_value());
}

TEST_F(RuntimeInstance, ACleanShutdownLeavesNothing) {
  const auto instance = make();
  ASSERT_TRUE(instance);
  auto first = Instance::create_dir(instance, ResourceKind::Mcp, "window 1");
  auto second = Instance::create_dir(instance, ResourceKind::Orch, "application");
  ASSERT_TRUE(first.has_value() && second.has_value());
  test::write_fixture_file(first->path() / "session-1.json", "{}");
  const int socket = test::make_socket(first->path() / "mcp.sock", true);

  const ShutdownReport report = instance->shutdown();
  ::close(socket);
  EXPECT_EQ(report.leftover, 2u);
  EXPECT_TRUE(report.failures.empty());
  EXPECT_FALSE(fs::exists(instance->dir()));
  EXPECT_TRUE(fs::exists(temp_.path() / "vemi"));

  // The handles that outlive the shutdown do nothing, new folders are
  // refused, and a second shutdown has nothing to report.
  first = Instance::create_dir(instance, ResourceKind::Hooks, "window 2");
  ASSERT_FALSE(first.has_value());
  EXPECT_EQ(first.error().to_string(), "vemi is shutting down");
  const ShutdownReport again = instance->shutdown();
  EXPECT_EQ(again.leftover, 0u);
  EXPECT_TRUE(again.failures.empty());
  EXPECT_EQ(again.elapsed.count(), 0);
}

TEST_F(RuntimeInstance, WhatCannotBeRemovedStaysWithTheRecordForTheSweep) {
  test::LogCapture log;
  const auto instance = make();
  ASSERT_TRUE(instance);
  fs::path kept;
  {
    auto dir = Instance::create_dir(instance, ResourceKind::Hooks, "window 1");
    ASSERT_TRUE(dir.has_value());
    kept = dir->path();
    fs::create_directory(kept / "sub");
  }
  const std::string message = "unexpected directory sub";
  ASSERT_EQ(instance->failures().size(), 1u);
  EXPECT_EQ(instance->failures()[0].path, kept);
  EXPECT_EQ(instance->failures()[0].message, message);
  EXPECT_TRUE(log.contains({"runtime directory left behind", kept.string(), message}));
  EXPECT_TRUE(fs::exists(kept / "sub"));

  const ShutdownReport report = instance->shutdown();
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_EQ(report.failures[0].path, kept);
  EXPECT_EQ(report.failures[0].message, "left behind earlier");
  EXPECT_TRUE(log.contains({"runtime resource left behind", "left behind earlier"}));
  EXPECT_TRUE(fs::exists(instance->dir() / "owner.json"));
  EXPECT_TRUE(fs::exists(instance->dir() / "lock"));
  EXPECT_FALSE(locked_by_someone(instance->dir() / "lock"));
  EXPECT_EQ(instance->failures().size(), 2u);
}

TEST_F(RuntimeInstance, AFolderReplacedByALinkIsNotFollowed) {
  const auto instance = make();
  ASSERT_TRUE(instance);
  const fs::path target = temp_.path() / "target";
  fs::create_directory(target);
  test::write_fixture_file(target / "keep.txt", "mine");
  {
    auto dir = Instance::create_dir(instance, ResourceKind::Env, "application");
    ASSERT_TRUE(dir.has_value());
    fs::remove(dir->path());
    fs::create_directory_symlink(target, dir->path());
  }
  ASSERT_EQ(instance->failures().size(), 1u);
  EXPECT_EQ(instance->failures()[0].message, "not a directory (or a symbolic link)");
  EXPECT_TRUE(fs::exists(target / "keep.txt"));
}

TEST_F(RuntimeInstance, RemoveResourceDirNeverDescends) {
  const fs::path dir = temp_.path() / "hooks-00000000";
  fs::create_directory(dir);
  test::write_fixture_file(dir / "a", "");
  EXPECT_TRUE(remove_resource_dir(dir).has_value());
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_TRUE(remove_resource_dir(dir).has_value());  // already gone

  fs::create_directory(dir);
  fs::create_directory(dir / "deeper");
  test::write_fixture_file(dir / "deeper" / "b", "");
  EXPECT_EQ(remove_resource_dir(dir), fail(CoreError::Other{"unexpected directory deeper"}));
  EXPECT_TRUE(fs::exists(dir / "deeper" / "b"));

  const fs::path many = temp_.path() / "many";
  fs::create_directory(many);
  for (int i = 0; i < 4097; ++i)
    test::write_fixture_file(many / fmt::format("f{}", i), "");
  EXPECT_EQ(remove_resource_dir(many), fail(CoreError::Other{"too many entries"}));
  EXPECT_EQ(names_in(many).size(), 1u);
}

TEST_F(RuntimeInstance, AnUnusableRootOfTheTemporaryFolderFallsBackToTheCache) {
  test::LogCapture log;
  const fs::path tmp = temp_.path() / "tmp";
  const fs::path cache = temp_.path() / "cache";
  fs::create_directories(tmp);
  fs::create_directories(cache);
  test::write_fixture_file(tmp / fmt::format("vemi-{}", geteuid()), "not a folder");
  const std::map<std::string, std::string> variables = {{"TMPDIR", tmp.string()},
                                                        {"XDG_CACHE_HOME", cache.string()}};
  const config::Environment env{
      .variable = [&](std::string_view name) -> std::optional<std::string> {
        const auto it = variables.find(std::string(name));
        return it == variables.end() ? std::nullopt : std::optional(it->second);
      },
      .account_home = [] { return std::optional<std::string>(); },
  };
  const auto made = Instance::create_from_env(env);
  ASSERT_TRUE(made.has_value()) << made.error().to_string();
  EXPECT_EQ((*made)->location().root, cache / "vemi" / "run");
  EXPECT_EQ((*made)->dir().parent_path(), cache / "vemi" / "run");
  EXPECT_EQ(mode_of(cache / "vemi"), 0700u);
  EXPECT_TRUE(log.contains({"runtime directory: using the fallback", "it is not a directory"}));
}

TEST_F(RuntimeInstance, AnUnusableRootNamedByTheUserHasNoFallback) {
  const fs::path base = temp_.path() / "override";
  fs::create_directories(base / "vemi");
  ::chmod((base / "vemi").c_str(), 0755);
  const config::Environment env{
      .variable = [&](std::string_view name) -> std::optional<std::string> {
        if (name == "VEMI_RUNTIME_DIR") return base.string();
        if (name == "XDG_CACHE_HOME") return (temp_.path() / "cache").string();
        return std::nullopt;
      },
      .account_home = [] { return std::optional<std::string>(); },
  };
  const auto made = Instance::create_from_env(env);
  ASSERT_FALSE(made.has_value());
  EXPECT_EQ(made.error().to_string(),
            fmt::format("runtime directory {} is not usable: others have access (mode 755)",
                        (base / "vemi").string()));
  EXPECT_FALSE(fs::exists(temp_.path() / "cache"));
}

}  // namespace
}  // namespace vem::core::runtime
