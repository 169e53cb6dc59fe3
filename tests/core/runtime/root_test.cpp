// Where the runtime root lies, making it, and refusing one that is not private.

#include "core/runtime/root.h"

#include <filesystem>
#include <map>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/support/runtime_fixture.h"

namespace vem::core::runtime {
namespace {

namespace fs = std::filesystem;

config::Environment env_of(std::map<std::string, std::string> variables) {
  return config::Environment{
      .variable = [variables =
                       std::move(variables)](std::string_view name) -> std::optional<std::string> {
        const auto it = variables.find(std::string(name));
        if (it == variables.end()) return std::nullopt;
        return it->second;
      },
      .account_home = [] { return std::optional<std::string>(); },
  };
}

std::string temp_root_name() {
  return fmt::format("vemi-{}", geteuid());
}

TEST(RuntimeRoot, EnvironmentChoosesTheBase) {
  test::TempTree temp;
  const fs::path base = temp.path();
  const fs::path xdg = base / "xdg";
  const fs::path open_xdg = base / "open-xdg";
  const fs::path tmp = base / "tmp";
  fs::create_directory(xdg);
  fs::create_directory(open_xdg);
  fs::create_directory(tmp);
  ::chmod(xdg.c_str(), 0700);
  ::chmod(open_xdg.c_str(), 0755);
  fs::create_directory_symlink(xdg, base / "xdg-link");

  struct Case {
    std::map<std::string, std::string> env;
    Location expected;
  };
  const std::vector<Case> cases = {
      {{{"VEMI_RUNTIME_DIR", "/some/where"}, {"XDG_RUNTIME_DIR", xdg}},
       {"/some/where", "/some/where/vemi", BaseSource::Override}},
      // Relative or empty values count as unset.
      {{{"VEMI_RUNTIME_DIR", "relative"}, {"XDG_RUNTIME_DIR", xdg}},
       {xdg, xdg / "vemi", BaseSource::XdgRuntimeDir}},
      {{{"VEMI_RUNTIME_DIR", ""}, {"XDG_RUNTIME_DIR", xdg}},
       {xdg, xdg / "vemi", BaseSource::XdgRuntimeDir}},
      // A runtime folder that is a link to a private folder is accepted.
      {{{"XDG_RUNTIME_DIR", base / "xdg-link"}},
       {base / "xdg-link", base / "xdg-link" / "vemi", BaseSource::XdgRuntimeDir}},
      // Not private, missing or relative: the temporary folder, with a root per user.
      {{{"XDG_RUNTIME_DIR", open_xdg}, {"TMPDIR", tmp}},
       {tmp, tmp / temp_root_name(), BaseSource::TempDir}},
      {{{"XDG_RUNTIME_DIR", base / "missing"}, {"TMPDIR", tmp}},
       {tmp, tmp / temp_root_name(), BaseSource::TempDir}},
      {{{"XDG_RUNTIME_DIR", "run/user"}, {"TMPDIR", tmp}},
       {tmp, tmp / temp_root_name(), BaseSource::TempDir}},
      {{}, {"/tmp", fs::path("/tmp") / temp_root_name(), BaseSource::TempDir}},
      {{{"TMPDIR", "relative/tmp"}},
       {"/tmp", fs::path("/tmp") / temp_root_name(), BaseSource::TempDir}},
  };
  for (const Case& c : cases) {
    const Location location = Location::from_env(env_of(c.env));
    EXPECT_EQ(location.base, c.expected.base);
    EXPECT_EQ(location.root, c.expected.root);
    EXPECT_EQ(debug_name(location.source), debug_name(c.expected.source)) << location.base;
  }
}

TEST(RuntimeRoot, IsMadePrivateWhateverTheUmask) {
  test::TempTree temp;
  ::chmod(temp.path().c_str(), 0755);
  const Location location = Location::at(temp.path(), BaseSource::Override);
  EXPECT_EQ(location.check_root(), false);

  const mode_t previous = ::umask(022);
  const Status made = location.ensure_root();
  ::umask(previous);
  ASSERT_TRUE(made.has_value()) << made.error().to_string();
  struct stat meta {};
  ASSERT_EQ(::lstat(location.root.c_str(), &meta), 0);
  EXPECT_EQ(meta.st_mode & 0777, 0700u);
  EXPECT_EQ(location.check_root(), true);
  // Making it again only tests it.
  EXPECT_TRUE(location.ensure_root().has_value());
}

TEST(RuntimeRoot, AnUnusableRootIsRefusedAndLeftAsItIs) {
  test::TempTree temp;
  struct Case {
    std::string name;
    std::function<void(const fs::path& root)> make;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"link",
       [&](const fs::path& root) {
         fs::create_directory(temp.path() / "private");
         ::chmod((temp.path() / "private").c_str(), 0700);
         fs::create_directory_symlink(temp.path() / "private", root);
       },
       "it is a symbolic link"},
      {"group",
       [](const fs::path& root) {
         fs::create_directory(root);
         ::chmod(root.c_str(), 0750);
       },
       "others have access (mode 750)"},
      {"file", [](const fs::path& root) { test::write_fixture_file(root, "x"); },
       "it is not a directory"},
  };
  for (const Case& c : cases) {
    const fs::path base = temp.path() / c.name;
    fs::create_directory(base);
    const Location location = Location::at(base, BaseSource::Override);
    c.make(location.root);
    const Status made = location.ensure_root();
    ASSERT_FALSE(made.has_value()) << c.name;
    EXPECT_EQ(made.error().to_string(), fmt::format("runtime directory {} is not usable: {}",
                                                    location.root.string(), c.reason));
    EXPECT_EQ(location.check_root(), fail(CoreError::Other{c.reason})) << c.name;
  }
  // Nothing was repaired.
  struct stat meta {};
  ASSERT_EQ(::lstat((temp.path() / "group" / "vemi").c_str(), &meta), 0);
  EXPECT_EQ(meta.st_mode & 0777, 0750u);
  EXPECT_TRUE(fs::is_symlink(temp.path() / "link" / "vemi"));
}

TEST(RuntimeRoot, AnotherUsersRootIsRefused) {
  if (!test::can_chown()) GTEST_SKIP() << "needs root to hand a folder to another user";
  test::TempTree temp;
  const Location location = Location::at(temp.path(), BaseSource::Override);
  fs::create_directory(location.root);
  ::chmod(location.root.c_str(), 0700);
  ASSERT_EQ(::chown(location.root.c_str(), 1001, 1001), 0);
  EXPECT_EQ(location.check_root(), fail(CoreError::Other{"it belongs to user 1001"}));
  EXPECT_EQ(location.ensure_root().error().to_string(),
            fmt::format("runtime directory {} is not usable: it belongs to user 1001",
                        location.root.string()));
}

TEST(RuntimeRoot, AMissingBaseIsNotCreated) {
  test::TempTree temp;
  const Location location = Location::at(temp.path() / "missing", BaseSource::Override);
  EXPECT_EQ(location.check_root(), false);
  EXPECT_EQ(location.ensure_root().error().to_string(),
            fmt::format("cannot make runtime directory {}: No such file or directory (os error 2)",
                        location.root.string()));
  EXPECT_FALSE(fs::exists(temp.path() / "missing"));
}

TEST(RuntimeRoot, PrivateDirFollowsLinksOnlyWhenAsked) {
  test::TempTree temp;
  const fs::path folder = temp.path() / "folder";
  fs::create_directory(folder);
  ::chmod(folder.c_str(), 0700);
  fs::create_directory_symlink(folder, temp.path() / "link");
  EXPECT_TRUE(private_dir(temp.path() / "link", true).has_value());
  EXPECT_EQ(private_dir(temp.path() / "link", false),
            fail(CoreError::Other{"it is a symbolic link"}));
  EXPECT_EQ(private_dir(temp.path() / "none", false),
            fail(CoreError::Other{"No such file or directory (os error 2)"}));
}

}  // namespace
}  // namespace vem::core::runtime
