// A window changing the settings and the theme: saved under the shared lock,
// followed by the other windows, keeping what others wrote meanwhile, and
// failing visibly without changing anything.

#include <gtest/gtest.h>

#include "core/config/config_store.h"
#include "core/config/settings.h"
#include "core/json/write.h"
#include "core/support/temp_tree.h"
#include "workbench/session/workbench.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/unwatched.h"

namespace vem::workbench::session {
namespace {

namespace cfg = core::config;

using test::unwatched;

struct WindowSettings : ::testing::Test {
  test::TempTree tree;
  cfg::ConfigStore config{tree.path() / "config"};
  app::Shared shared = app::Shared::create(config);
  Instant now = Clock::now();

  std::unique_ptr<Workbench> make() {
    return Workbench::in_app(shared, test::make_waker(), unwatched());
  }
};

TEST_F(WindowSettings, ThemeComesFromTheSettingsKey) {
  auto window = make();
  EXPECT_EQ(window->theme(), ThemeId::HighContrastDark);
  ASSERT_TRUE(window->update_settings([](cfg::Settings& s) { s.theme = "light "; }, now));
  EXPECT_EQ(window->theme(), ThemeId::Light);
  ASSERT_TRUE(window->update_settings([](cfg::Settings& s) { s.theme = "mauve"; }, now));
  EXPECT_EQ(window->theme(), ThemeId::HighContrastDark);
}

TEST_F(WindowSettings, ChoosingTheCurrentThemeWritesNothing) {
  auto window = make();
  ASSERT_TRUE(window->set_theme(ThemeId::Dark, now));
  const auto written = std::filesystem::last_write_time(config.dir() / "settings.json");
  const std::uint64_t revision = window->settings_revision();
  EXPECT_FALSE(window->set_theme(ThemeId::Dark, now));
  EXPECT_EQ(window->settings_revision(), revision);
  EXPECT_EQ(std::filesystem::last_write_time(config.dir() / "settings.json"), written);
}

TEST_F(WindowSettings, ThemeChoiceReachesEveryWindowAndKeepsOtherWritersChanges) {
  auto first = make();
  auto second = make();
  // Another program changed a different key since the windows last looked.
  cfg::Settings by_hand;
  by_hand.editor_font_size = 20;
  ASSERT_TRUE(config.save(by_hand).has_value());

  ASSERT_TRUE(first->set_theme(ThemeId::SlopIt, now));
  EXPECT_EQ(first->theme(), ThemeId::SlopIt);
  EXPECT_EQ(first->settings().editor_font_size, 20u);
  const cfg::Settings on_disk = config.load_settings();
  EXPECT_EQ(on_disk.theme, "slop-it");
  EXPECT_EQ(on_disk.editor_font_size, 20u);

  EXPECT_EQ(second->theme(), ThemeId::HighContrastDark);
  second->process(now);
  EXPECT_EQ(second->theme(), ThemeId::SlopIt);
  // The window that chose keeps its stamp and takes nothing twice.
  const std::uint64_t revision = first->settings_revision();
  first->process(now);
  EXPECT_EQ(first->settings_revision(), revision);
}

TEST_F(WindowSettings, AppliedSettingsAreNormalisedBeforeTheyAreSaved) {
  auto window = make();
  cfg::Settings settings = window->settings();
  settings.editor_font_size = 0;
  settings.editor_tab_size = 0;
  settings.external_agents.port = 80;
  ASSERT_TRUE(window->apply_settings(settings, now));
  const cfg::Settings on_disk = config.load_settings();
  EXPECT_EQ(on_disk.editor_font_size, 8u);
  EXPECT_EQ(on_disk.editor_tab_size, 1u);
  EXPECT_EQ(on_disk.external_agents.port, 41787);
  EXPECT_EQ(window->settings(), on_disk);
}

TEST_F(WindowSettings, SettingsThatCannotBeSavedChangeNothingAndSaySo) {
  tree.write("blocked", "a file where the configuration folder should be");
  const cfg::ConfigStore blocked(tree.path() / "blocked");
  shared = app::Shared::create(blocked);
  auto window = make();
  EXPECT_FALSE(window->set_theme(ThemeId::Light, now));
  EXPECT_EQ(window->theme(), ThemeId::HighContrastDark);
  EXPECT_EQ(shared.settings().first.theme, "high-contrast-dark");
  ASSERT_EQ(window->notifications().toasts().size(), 1u);
  const notify::Toast& toast = window->notifications().toasts()[0];
  EXPECT_EQ(toast.level, notify::kError);
  EXPECT_EQ(toast.message.rfind("Could not save settings: ", 0), 0u) << toast.message;
  EXPECT_EQ(toast.expires, now + std::chrono::seconds(12));

  cfg::Settings settings = window->settings();
  settings.editor_word_wrap = true;
  EXPECT_FALSE(window->apply_settings(settings, now));
  EXPECT_FALSE(window->settings().editor_word_wrap);
}

TEST_F(WindowSettings, ToggleCommandsFlipTheWindowsValueAndKeepTheFilesOtherKeys) {
  auto window = make();
  const struct {
    std::string_view key;
    bool (*value)(const cfg::Settings&);
  } toggles[] = {
      {"semanticHighlighting", [](const cfg::Settings& s) { return s.semantic_highlighting; }},
      {"inlayHints", [](const cfg::Settings& s) { return s.inlay_hints; }},
      {"codeLens", [](const cfg::Settings& s) { return s.code_lens; }},
      {"editorMinimap", [](const cfg::Settings& s) { return s.editor_minimap; }},
      {"editorWordWrap", [](const cfg::Settings& s) { return s.editor_word_wrap; }},
  };
  for (const auto& toggle : toggles) {
    cfg::Settings by_hand = config.load_settings();
    by_hand.terminal_font_size += 1;
    ASSERT_TRUE(config.save(by_hand).has_value());
    const bool before = toggle.value(window->settings());
    ASSERT_TRUE(window->toggle_setting(toggle.key, now)) << toggle.key;
    const cfg::Settings on_disk = config.load_settings();
    EXPECT_EQ(toggle.value(on_disk), !before) << toggle.key;
    EXPECT_EQ(on_disk.terminal_font_size, by_hand.terminal_font_size) << toggle.key;
    EXPECT_EQ(toggle.value(window->settings()), !before) << toggle.key;
  }
  EXPECT_FALSE(window->toggle_setting("theme", now));
}

TEST_F(WindowSettings, KeyBindingEditsReachTheWindowOrSayWhyNot) {
  auto window = make();
  ASSERT_TRUE(window->apply_keymap(
      [](cfg::KeymapEntries& entries) {
        entries["workbench.settings"] = core::json::Value("Ctrl+Comma");
        return true;
      },
      now));
  EXPECT_EQ(window->user_keymap().count("workbench.settings"), 1u);

  tree.write("blocked", "a file where the configuration folder should be");
  shared = app::Shared::create(cfg::ConfigStore(tree.path() / "blocked"));
  auto blocked = make();
  EXPECT_FALSE(blocked->apply_keymap(
      [](cfg::KeymapEntries& entries) {
        entries["workbench.settings"] = core::json::Value("Ctrl+Comma");
        return true;
      },
      now));
  ASSERT_EQ(blocked->notifications().toasts().size(), 1u);
  EXPECT_EQ(
      blocked->notifications().toasts()[0].message.rfind("Could not save the key bindings: ", 0),
      0u);
  EXPECT_TRUE(blocked->user_keymap().empty());
}

}  // namespace
}  // namespace vem::workbench::session
