// The normalisation of the settings record: each clamp and clean-up, and that
// everything else passes unchanged.

#include "core/config/settings_rules.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vem::core::config::settings {
namespace {

using Setter = std::function<void(Settings&)>;
using Getter = std::function<std::uint64_t(const Settings&)>;

TEST(SettingsRules, NumbersAreClampedIntoTheirRanges) {
  const struct {
    const char* key;
    Setter set;
    Getter get;
    std::uint32_t given;
    std::uint64_t stored;
  } cases[] = {
#define CASE(key, member, given, stored)                                        \
  {key, [](Settings& s) { s.member = static_cast<decltype(s.member)>(given); }, \
   [](const Settings& s) { return static_cast<std::uint64_t>(s.member); }, given, stored}
      CASE("editorFontSize", editor_font_size, 0, 8),
      CASE("editorFontSize", editor_font_size, 99, 32),
      CASE("editorFontSize", editor_font_size, 15, 15),
      CASE("editorTabSize", editor_tab_size, 0, 1),
      CASE("editorTabSize", editor_tab_size, 17, 16),
      CASE("terminalFontSize", terminal_font_size, 7, 8),
      CASE("terminalFontSize", terminal_font_size, 33, 32),
      // The terminal's own scrollback bounds.
      CASE("terminalScrollback", terminal_scrollback, 50, 100),
      CASE("terminalScrollback", terminal_scrollback, 300000, 300000),
      CASE("terminalScrollback", terminal_scrollback, 2000000, 1000000),
      CASE("autosaveDelaySecs", autosave_delay_secs, 0, 1),
      CASE("autosaveDelaySecs", autosave_delay_secs, 301, 300),
      CASE("searchMaxResults", search_max_results, 99, 100),
      CASE("searchMaxResults", search_max_results, 1000001, 1000000),
      CASE("searchMaxFileMb", search_max_file_mb, 0, 1),
      CASE("searchMaxFileMb", search_max_file_mb, 4096, 1024),
      CASE("port", external_agents.port, 80, 41787),
      CASE("port", external_agents.port, 1023, 41787),
      CASE("port", external_agents.port, 1024, 1024),
      // A logcat capture's own capacity bounds.
      CASE("logcatMaxEntries", logcat_max_entries, 0, 1000),
      CASE("logcatMaxEntries", logcat_max_entries, 5000000, 1000000),
      CASE("logcatFontSize", logcat_font_size, 1, 8),
      CASE("logcatFontSize", logcat_font_size, 40, 32),
      CASE("maxResponseKib", claude_ide.max_response_kib, 0, 4),
      CASE("maxResponseKib", claude_ide.max_response_kib, 4096, 1024),
      CASE("maxAttachmentKib", claude_ide.max_attachment_kib, 0, 1),
      CASE("maxAttachmentKib", claude_ide.max_attachment_kib, 4096, 2048),
      CASE("maxConcurrent", agents.max_concurrent, 0, 1),
      CASE("maxConcurrent", agents.max_concurrent, 11, 10),
      CASE("minFreeMemoryMb", agents.min_free_memory_mb, 2000000, 1048576),
#undef CASE
  };
  for (const auto& c : cases) {
    Settings settings;
    c.set(settings);
    EXPECT_EQ(c.get(normalized(settings)), c.stored) << c.key << " " << c.given;
  }
}

TEST(SettingsRules, TextsAreTrimmedAndTimestampsCheckedExactly) {
  Settings settings;
  settings.editor_font_family = "  Hack, monospace \n";
  settings.terminal_font_family = "\tIosevka ";
  settings.search_ripgrep_path = " /usr/bin/rg ";
  settings.android_adb_path = " adb ";
  settings.android_sdk_path = " /sdk\t";
  settings.logcat_export_dir = " /tmp/x ";
  settings.agents.branch_prefix = " agent/ ";
  settings.logcat_timestamp = "Time";
  const Settings out = normalized(settings);
  EXPECT_EQ(out.editor_font_family, "Hack, monospace");
  EXPECT_EQ(out.terminal_font_family, "Iosevka");
  EXPECT_EQ(out.search_ripgrep_path, "/usr/bin/rg");
  EXPECT_EQ(out.android_adb_path, "adb");
  EXPECT_EQ(out.android_sdk_path, "/sdk");
  EXPECT_EQ(out.logcat_export_dir, "/tmp/x");
  EXPECT_EQ(out.agents.branch_prefix, "agent/");
  EXPECT_EQ(out.logcat_timestamp, "time");

  for (const char* kept : {"time", "datetime", "hidden"}) {
    settings.logcat_timestamp = kept;
    EXPECT_EQ(normalized(settings).logcat_timestamp, kept);
  }
}

TEST(SettingsRules, ExcludeListsAreSplitAndCleaned) {
  Settings settings;
  settings.explorer_exclude = {" build,dist ", "dist", "", "node_modules", "build"};
  settings.search_exclude = {"*.log out", "*.{js,ts}", "  "};
  const Settings out = normalized(settings);
  EXPECT_EQ(out.explorer_exclude, (std::vector<std::string>{"build", "dist", "node_modules"}));
  EXPECT_EQ(out.search_exclude, (std::vector<std::string>{"*.log", "out", "*.{js,ts}"}));
}

TEST(SettingsRules, LogcatFiltersKeepTheFirst32DistinctEntriesOfSaneLength) {
  Settings settings;
  settings.logcat_filters.push_back("  tag:Foo ");
  settings.logcat_filters.push_back("tag:Foo");
  settings.logcat_filters.push_back(" ");
  settings.logcat_filters.push_back(std::string(4097, 'x'));
  settings.logcat_filters.push_back(std::string(4096, 'y'));
  for (int i = 0; i < 40; ++i)
    settings.logcat_filters.push_back("level:" + std::to_string(i));
  const std::vector<std::string> out = normalized(settings).logcat_filters;
  ASSERT_EQ(out.size(), 32u);
  EXPECT_EQ(out[0], "tag:Foo");
  EXPECT_EQ(out[1], std::string(4096, 'y'));
  EXPECT_EQ(out[2], "level:0");
  EXPECT_EQ(out[31], "level:29");
}

TEST(SettingsRules, DefaultFilterIsTrimmedAndDroppedWhenItDoesNotParse) {
  Settings settings;
  settings.logcat_default_filter = "  tag:Foo ";
  EXPECT_EQ(normalized(settings).logcat_default_filter, "tag:Foo");
  const LogcatFilterCheck refuse_all = [](std::string_view) { return false; };
  EXPECT_EQ(normalized(settings, refuse_all).logcat_default_filter, "");
  const LogcatFilterCheck accept_tags = [](std::string_view f) { return f.starts_with("tag:"); };
  EXPECT_EQ(normalized(settings, accept_tags).logcat_default_filter, "tag:Foo");
}

TEST(SettingsRules, DefaultsAndTheThemeKeyPassUnchanged) {
  EXPECT_EQ(normalized(Settings{}), Settings{});
  Settings settings;
  settings.theme = " dark ";
  EXPECT_EQ(normalized(settings).theme, " dark ");
  EXPECT_EQ(normalized(normalized(settings)), normalized(settings));
}

}  // namespace
}  // namespace vem::core::config::settings
