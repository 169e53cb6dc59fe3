// The settings record and "settings.json": defaults, migration, the feature
// rule, the agent-task block, and the four ways the file is read.

#include "core/config/settings.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/config_store.h"
#include "core/json/write.h"
#include "core/support/files.h"
#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"
#include "vemi_test_paths.h"

namespace vem::core::config {
namespace {

namespace fs = std::filesystem;
using test::files::names_in;
using test::files::read_file;
using test::files::write_file;

std::string settings_text(const Settings& settings) {
  const Result<std::string> text = json::write(settings);
  return text ? *text : "error: " + text.error().to_string();
}

bool has_corrupt_copy(const fs::path& dir) {
  for (const std::string& name : names_in(dir)) {
    if (name.starts_with("settings.json.corrupt-")) return true;
  }
  return false;
}

TEST(Settings, DefaultsAreWrittenAsAll64KeysInOrder) {
  test::TempTree dir;
  const ConfigStore store(dir / "new");
  ASSERT_TRUE(store.save(Settings{}).has_value());
  EXPECT_EQ(
      read_file(dir / "new" / "settings.json"),
      read_file(fs::path(VEMI_SOURCE_DIR) / "tests/core/config/fixtures/default_settings.json"));
}

TEST(Settings, FileIsReadLenientlyByKeyAndMigrated) {
  struct Case {
    const char* name;
    const char* text;
    std::function<void(Settings&)> expect;  // turns the defaults into the expected record
  };
  const std::vector<Case> cases = {
      {"empty object", "{}", [](Settings&) {}},
      {"unknown keys are skipped", R"({"editorFontSize": 20, "later": {"a": [1, null]}})",
       [](Settings& s) { s.editor_font_size = 20; }},
      {"nested record keeps its own defaults", R"({"claudeIde": {"enabled": false}})",
       [](Settings& s) { s.claude_ide.enabled = false; }},
      {"version 0 gains the project folder",
       R"({"settingsVersion": 0, "explorerExclude": [".git"]})",
       [](Settings& s) {
         s.explorer_exclude = {".git", ".vemi"};
       }},
      {"version 0 keeps a list that has it",
       R"({"settingsVersion": 0, "explorerExclude": [".vemi", ".git"]})",
       [](Settings& s) {
         s.explorer_exclude = {".vemi", ".git"};
       }},
      {"the name is compared exactly", R"({"settingsVersion": 0, "explorerExclude": [".VEMI"]})",
       [](Settings& s) {
         s.explorer_exclude = {".VEMI", ".vemi"};
       }},
      {"a newer version becomes 1", R"({"settingsVersion": 5, "explorerExclude": []})",
       [](Settings& s) { s.explorer_exclude = {}; }},
      {"maps of other modules' records",
       R"({"languageServers": {"rust": {"command": "ra", "initializationOptions": null, "env": {}, "x": 1}},
           "formatters": {"go": {"timeoutSeconds": 9}},
           "languageFeatureOverrides": {"yaml": {"codeLens": false, "inlayHints": null}},
           "debugAdapter": {"command": "lldb-dap"},
           "externalAgents": {"port": 65535}})",
       [](Settings& s) {
         s.language_servers["rust"].command = "ra";
         s.formatters["go"].timeout_seconds = 9;
         s.language_feature_overrides["yaml"].code_lens = false;
         s.debug_adapter.command = "lldb-dap";
         s.external_agents.port = 65535;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempTree dir;
    const ConfigStore store(dir.path());
    write_file(dir / "settings.json", c.text);
    Settings expected;
    c.expect(expected);

    EXPECT_EQ(store.load_settings(), expected);
    EXPECT_EQ(store.read_settings_if_valid(), expected);
    Settings other;
    other.theme = "light";
    EXPECT_EQ(store.load_settings_or(other), expected);
    EXPECT_EQ(read_file(dir / "settings.json"), c.text) << "reading never writes";

    ASSERT_TRUE(store.save(expected).has_value());
    EXPECT_EQ(read_file(dir / "settings.json"), settings_text(expected));
    EXPECT_EQ(store.load_settings(), expected);
  }
}

TEST(Settings, OtherModulesRecordsLeaveOutWhatIsNotSet) {
  Settings settings;
  settings.language_servers["a"];
  settings.language_servers["b"].command = "b-ls";
  settings.language_servers["b"].env["K"] = "v";
  settings.formatters["c"].args = std::vector<std::string>{};
  settings.language_feature_overrides["d"].inlay_hints = true;
  const std::string text = settings_text(settings);
  EXPECT_NE(text.find(R"("languageServers": {
    "a": {},
    "b": {
      "command": "b-ls",
      "env": {
        "K": "v"
      }
    }
  },
  "formatters": {
    "c": {
      "args": []
    }
  },)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("languageFeatureOverrides": {
    "d": {
      "inlayHints": true
    }
  },)"),
            std::string::npos)
      << text;
}

TEST(Settings, InvalidFileIsHandledByEachReaderItsOwnWay) {
  const std::vector<std::string> invalid = {
      R"({"theme": null})",
      R"({"editorFontSize": 14.0})",
      R"({"editorFontSize": -1})",
      R"({"editorFontSize": 4294967296})",
      R"({"editorFontSize": "14"})",
      R"({"externalAgents": {"port": 70000}})",
      R"({"theme": "dark", "theme": "light"})",
      R"({"claudeIde": {"git": true, "git": false}})",
      R"({"debugAdapter": null})",
      R"({"formatters": {"go": "gofmt"}})",
      R"({"languageServers": {"rust": {"env": null}}})",
      R"({"explorerExclude": [".git", 1]})",
      "",
      "\xEF\xBB\xBF{}",
      "{} // comment",
  };
  Settings current;
  current.theme = "light";
  for (const std::string& text : invalid) {
    SCOPED_TRACE(text);
    test::TempTree dir;
    const ConfigStore store(dir.path());

    write_file(dir / "settings.json", text);
    {
      test::LogCapture log;
      EXPECT_FALSE(store.read_settings_if_valid().has_value());
      EXPECT_TRUE(log.lines().empty());
      EXPECT_EQ(read_file(dir / "settings.json"), text);
    }
    {
      test::LogCapture log;
      EXPECT_EQ(store.load_settings_or(current), current);
      EXPECT_TRUE(log.contains({"config file is invalid; preserved a copy"}));
      EXPECT_FALSE(fs::exists(dir / "settings.json"));
    }
    write_file(dir / "settings.json", text);
    {
      test::LogCapture log;
      EXPECT_EQ(store.load_settings(), Settings{});
      EXPECT_TRUE(log.contains({"config file is invalid; preserved a copy"}));
      EXPECT_FALSE(fs::exists(dir / "settings.json"));
      EXPECT_FALSE(store.settings_stamp().has_value());
    }
    EXPECT_TRUE(has_corrupt_copy(dir.path()));
  }
}

TEST(Settings, MissingOrUnreadableFile) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  Settings current;
  current.editor_font_size = 30;
  {
    test::LogCapture log;
    EXPECT_EQ(store.load_settings(), Settings{});
    EXPECT_EQ(store.load_settings_or(current), current);
    EXPECT_FALSE(store.read_settings_if_valid().has_value());
    EXPECT_FALSE(store.settings_stamp().has_value());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(names_in(dir.path()).empty());
  }
  fs::create_directory(dir / "settings.json");
  {
    test::LogCapture log;
    EXPECT_EQ(store.load_settings(), Settings{});
    EXPECT_TRUE(log.contains({"cannot read config; using defaults"}));
  }
  {
    test::LogCapture log;
    EXPECT_EQ(store.load_settings_or(current), current);
    EXPECT_FALSE(store.read_settings_if_valid().has_value());
    EXPECT_TRUE(log.lines().empty());
  }
  EXPECT_TRUE(fs::is_directory(dir / "settings.json"));
}

TEST(Settings, StampFollowsTheFile) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  ASSERT_TRUE(store.save(Settings{}).has_value());
  const std::optional<SettingsStamp> saved = store.settings_stamp();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->size, fs::file_size(dir / "settings.json"));
  EXPECT_EQ(store.settings_stamp(), saved);

  Settings changed;
  changed.theme = "dark";
  ASSERT_TRUE(store.save(changed).has_value());
  EXPECT_NE(store.settings_stamp(), saved);

  // Taken through a link, as the file's status with links followed.
  fs::create_directory(dir / "real");
  fs::rename(dir / "settings.json", dir / "real" / "settings.json");
  fs::create_symlink(dir / "real" / "settings.json", dir / "settings.json");
  const std::optional<SettingsStamp> linked = store.settings_stamp();
  ASSERT_TRUE(linked.has_value());
  EXPECT_EQ(linked->size, fs::file_size(dir / "real" / "settings.json"));
}

TEST(Settings, LanguageFeatureTakesTheLanguageOverrideFirst) {
  Settings settings;
  settings.inlay_hints = false;
  settings.language_feature_overrides["yaml"].code_lens = false;
  settings.language_feature_overrides["YAML"].inlay_hints = true;
  settings.language_feature_overrides["md"].on_type_formatting = true;
  struct Case {
    std::optional<std::string_view> language;
    LanguageFeature feature;
    bool on;
  };
  const Case cases[] = {
      {std::nullopt, LanguageFeature::CodeLens, true},
      {std::nullopt, LanguageFeature::InlayHints, false},
      {"rust", LanguageFeature::SemanticHighlighting, true},
      {"yaml", LanguageFeature::CodeLens, false},
      {"yaml", LanguageFeature::InlayHints, false},
      {"YAML", LanguageFeature::InlayHints, true},
      {"md", LanguageFeature::OnTypeFormatting, true},
      {"yaml", LanguageFeature::OnTypeFormatting, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(settings.language_feature(c.language, c.feature), c.on)
        << c.language.value_or("<none>") << " " << static_cast<int>(c.feature);
  }
}

AgentTaskSettings agents(std::uint32_t max_concurrent, std::string worktree_root,
                         std::string branch_prefix, std::uint32_t min_free_memory_mb) {
  return AgentTaskSettings{max_concurrent, std::move(worktree_root), std::move(branch_prefix),
                           min_free_memory_mb};
}

TEST(Settings, AgentTaskBlockIsNormalized) {
  struct Case {
    AgentTaskSettings in;
    AgentTaskSettings out;
  };
  const Case cases[] = {
      {agents(0, "", "", 0), agents(1, "", "", 0)},
      {agents(10, "", "", 1024), agents(10, "", "", 1024)},
      {agents(11, "", "", 4294967295u), agents(10, "", "", 1048576)},
      {agents(3, " \t\n/work/trees\u00A0\u3000\r\n", " \u2003 ", 1),
       agents(3, "/work/trees", "", 1)},
      {agents(3, "", "agent/ x ", 1), agents(3, "", "agent/ x", 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.in.normalized(), c.out) << c.in.worktree_root << "|" << c.in.branch_prefix;
  }
}

}  // namespace
}  // namespace vem::core::config
