// "environment-profiles.json": the written form of profiles, the keys kept for
// later versions, and the private save.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/config_store.h"
#include "core/env_profiles/profile_store.h"
#include "core/support/files.h"
#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"

namespace vem::core::config {
namespace {

namespace fs = std::filesystem;
using env_profiles::EnvProfile;
using env_profiles::ProfileStore;
using test::files::read_file;
using test::files::write_file;

TEST(EnvProfilesFile, EmptyStoreIsWrittenWithEveryKey) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  ASSERT_TRUE(store.save_env_profiles(ProfileStore{}).has_value());
  EXPECT_EQ(read_file(dir / "environment-profiles.json"), R"({
  "version": 1,
  "profiles": [],
  "projectDefaults": {},
  "claudeDefaults": {}
})");
  EXPECT_EQ(test::files::permissions_of(dir / "environment-profiles.json"), 0600u);
}

TEST(EnvProfilesFile, ProfilesLeaveOutEmptyAndFalseOptionalKeys) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  ProfileStore profiles;
  EnvProfile& global = profiles.profiles.emplace_back();
  global.id = "0b7c1f6e-4a7e-4e55-9f00-1c2d3e4f5a6b";
  global.name = "Plain";
  global.vars.push_back({"TERM", env_profiles::LiteralValue{"xterm"}});
  global.vars.push_back({"DEBUG", std::nullopt});
  global.vars.push_back({"TOKEN", env_profiles::SecretValue{"vemi/token"}});
  EnvProfile& project = profiles.profiles.emplace_back();
  project.id = "p";
  project.name = "Project";
  project.description = "for /w";
  project.color = env_profiles::ProfileColor::Purple;
  project.scope = env_profiles::ProjectScope{"/w"};
  project.sensitive = true;
  project.confirm_activation = true;
  project.claude_shortcut = true;
  project.revision = 12;
  profiles.project_defaults["/w"] = "p";
  profiles.claude_defaults["/w"] = "x";

  ASSERT_TRUE(store.save_env_profiles(profiles).has_value());
  EXPECT_EQ(read_file(dir / "environment-profiles.json"), R"({
  "version": 1,
  "profiles": [
    {
      "id": "0b7c1f6e-4a7e-4e55-9f00-1c2d3e4f5a6b",
      "name": "Plain",
      "color": "gray",
      "scope": {
        "type": "global"
      },
      "sensitive": false,
      "confirmActivation": false,
      "vars": [
        {
          "name": "TERM",
          "op": "set",
          "value": {
            "kind": "literal",
            "value": "xterm"
          }
        },
        {
          "name": "DEBUG",
          "op": "unset"
        },
        {
          "name": "TOKEN",
          "op": "set",
          "value": {
            "kind": "secret",
            "credential": "vemi/token"
          }
        }
      ],
      "revision": 0
    },
    {
      "id": "p",
      "name": "Project",
      "description": "for /w",
      "color": "purple",
      "scope": {
        "type": "project",
        "root": "/w"
      },
      "sensitive": true,
      "confirmActivation": true,
      "claudeShortcut": true,
      "vars": [],
      "revision": 12
    }
  ],
  "projectDefaults": {
    "/w": "p"
  },
  "claudeDefaults": {
    "/w": "x"
  }
})");
  EXPECT_EQ(store.load_env_profiles(), profiles);
}

TEST(EnvProfilesFile, VersionAndUnknownKeysAreKept) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  write_file(
      dir / "environment-profiles.json",
      R"({"zz": {"b": 1}, "version": 3, "aa": [true], "profiles": [{"id": "i", "name": "n"}]})");
  const ProfileStore loaded = store.load_env_profiles();
  EXPECT_EQ(loaded.version, 3u);
  ASSERT_TRUE(store.save_env_profiles(loaded).has_value());
  const std::string text = read_file(dir / "environment-profiles.json");
  EXPECT_TRUE(text.starts_with("{\n  \"version\": 3,\n")) << text;
  EXPECT_TRUE(text.ends_with(R"(  "claudeDefaults": {},
  "aa": [
    true
  ],
  "zz": {
    "b": 1
  }
})")) << text;
}

TEST(EnvProfilesFile, InvalidFilesGiveANewStore) {
  for (const char* text : {
           "[]",
           R"({"profiles": [{"name": "no id"}]})",
           R"({"profiles": [{"id": "i", "name": "n", "color": "pink"}]})",
           R"({"profiles": [{"id": "i", "name": "n", "scope": {"type": "project"}}]})",
           R"({"profiles": [{"id": "i", "name": "n", "scope": {"type": "world"}}]})",
           R"({"profiles": [{"id": "i", "name": "n", "vars": [{"name": "A", "op": "set"}]}]})",
           R"({"profiles": [{"id": "i", "name": "n", "vars": [{"name": "A", "op": "set",
                "value": {"kind": "secret", "value": "plain"}}]}]})",
           R"({"version": 1, "version": 2})",
       }) {
    SCOPED_TRACE(text);
    test::TempTree dir;
    test::LogCapture log;
    write_file(dir / "environment-profiles.json", text);
    EXPECT_EQ(ConfigStore(dir.path()).load_env_profiles(), ProfileStore{});
    EXPECT_TRUE(log.contains({"config file is invalid; preserved a copy"}));
  }
}

TEST(EnvProfilesFile, FailedSaveKeepsTheFile) {
  test::TempTree dir;
  write_file(dir / "file", "x");
  const Status saved = ConfigStore(dir / "file" / "cfg").save_env_profiles(ProfileStore{});
  ASSERT_FALSE(saved.has_value());
  EXPECT_TRUE(saved.error().is<CoreError::Io>());
  EXPECT_EQ(read_file(dir / "file"), "x");
}

}  // namespace
}  // namespace vem::core::config
