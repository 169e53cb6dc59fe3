// The four themes: every slot set, the telling colours, the key rule, the
// per-thread current theme, and ImGui's style following a switch.

#include "ui/shell/theme.h"

#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "ui/shell/installed_theme.h"
#include "ui/support/imgui_frame.h"

namespace vem::ui::shell {
namespace {

TEST(Themes, EverySlotAndPaletteEntryIsSetInEachTheme) {
  for (const ThemeId id : kThemeIds) {
    const Theme& theme = theme_of(id);
    EXPECT_EQ(theme.id, id);
    EXPECT_FALSE(theme.key.empty());
    EXPECT_FALSE(theme.name.empty());
    EXPECT_FALSE(theme.description.empty());
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
      // No slot is left at "nothing": transparent black never stands for a role.
      EXPECT_NE(theme.colours[slot], Rgba::hex(0x00000000)) << theme.key << " slot " << slot;
      EXPECT_NE(theme.colours[slot].a, 0) << theme.key << " slot " << slot;
    }
    EXPECT_NE(theme.palette[kPaletteForeground], theme.palette[kPaletteBackground]) << theme.key;
  }
}

TEST(Themes, TellingColoursMatchTheirThemes) {
  const struct {
    Slot slot;
    std::uint32_t colours[kThemeCount];
  } cases[] = {
      {Slot::window_bg, {0x000000ff, 0x313335ff, 0xf2f3f5ff, 0x1e1b4bff}},
      {Slot::top_bar_bg, {0x000000ff, 0x3c3f41ff, 0xe8eaedff, 0x312e81ff}},
      {Slot::status_bar_bg, {0x000000ff, 0x3c3f41ff, 0xe8eaedff, 0x6d28d9ff}},
      {Slot::editor_bg, {0x000000ff, 0x2b2b2bff, 0xffffffff, 0x13103aff}},
      {Slot::text, {0xd6d6d6ff, 0xd0d0d0ff, 0x242424ff, 0xede9feff}},
      {Slot::text_weak, {0x8b8b8bff, 0xadadadff, 0x5c5c5cff, 0xd8b4feff}},
      {Slot::editor_text, {0xd6d6d6ff, 0xa9b7c6ff, 0x1f1f1fff, 0xe0e7ffff}},
      {Slot::accent, {0x3574f0ff, 0x589df6ff, 0x2864c8ff, 0x22d3eeff}},
      {Slot::editor_selection, {0x214283ff, 0x214283ff, 0xc7ddf8ff, 0x6b21a8ff}},
      {Slot::error, {0xe5534bff, 0xf0716cff, 0xc62828ff, 0xfb7185ff}},
      {Slot::syntax_keyword, {0xcf8e6dff, 0xcc7832ff, 0x0033b3ff, 0xf472b6ff}},
      {Slot::syntax_string, {0x6aab73ff, 0x6a8759ff, 0x067d17ff, 0x5eead4ff}},
  };
  for (const auto& c : cases) {
    for (std::size_t t = 0; t < kThemeCount; ++t) {
      EXPECT_EQ(theme_of(kThemeIds[t])[c.slot], Rgba::hex(c.colours[t]))
          << static_cast<int>(c.slot) << " in " << theme_of(kThemeIds[t]).key;
    }
  }
  const std::uint8_t scrim_alpha[] = {140, 120, 80, 160};
  const std::uint32_t background[] = {0x000000, 0x2b2b2b, 0xffffff, 0x13103a};
  for (std::size_t t = 0; t < kThemeCount; ++t) {
    const Theme& theme = theme_of(kThemeIds[t]);
    EXPECT_EQ(theme[Slot::modal_scrim].a, scrim_alpha[t]) << theme.key;
    const Rgb bg = theme.palette[kPaletteBackground];
    EXPECT_EQ((bg.r << 16) | (bg.g << 8) | bg.b, background[t]) << theme.key;
    EXPECT_EQ(theme.syntax(::vem::editor::syntax::HighlightKind::Keyword),
              theme[Slot::syntax_keyword]);
  }
  for (std::size_t slot = 8; slot <= 14; ++slot)
    EXPECT_EQ(theme_of(ThemeId::HighContrastDark).colours[slot], Rgba::hex(0x000000ff)) << slot;
  for (std::size_t hue = 0; hue < 8; ++hue) {
    EXPECT_EQ(theme_of(ThemeId::Dark).colours[hue],
              theme_of(ThemeId::HighContrastDark).colours[hue]);
    EXPECT_EQ(theme_of(ThemeId::SlopIt).colours[hue], theme_of(ThemeId::Dark).colours[hue]);
  }
}

TEST(Themes, SettingKeysChooseThemesAndAnythingElseIsHighContrastDark) {
  EXPECT_EQ(theme_id_of_setting("dark "), ThemeId::Dark);
  EXPECT_EQ(theme_id_of_setting(" light"), ThemeId::Light);
  EXPECT_EQ(theme_id_of_setting("slop-it"), ThemeId::SlopIt);
  EXPECT_EQ(theme_id_of_setting("Dark"), ThemeId::HighContrastDark);
  EXPECT_EQ(theme_id_of_setting("solarized"), ThemeId::HighContrastDark);
  EXPECT_EQ(theme_id_of_setting(""), ThemeId::HighContrastDark);
  for (const ThemeId id : kThemeIds)
    EXPECT_EQ(theme_id_of_setting(theme_of(id).key), id);
}

TEST(Themes, CurrentThemeIsPerThreadAndStartsHighContrastDark) {
  set_current(theme_of(ThemeId::Light));
  const Theme* seen_elsewhere = nullptr;
  std::thread([&] { seen_elsewhere = &current(); }).join();
  EXPECT_EQ(seen_elsewhere->id, ThemeId::HighContrastDark);
  EXPECT_EQ(current().id, ThemeId::Light);
  set_current(theme_of(ThemeId::HighContrastDark));
}

TEST(Themes, InstallStylesImGuiFromTheTheme) {
  ImGuiStyle style;
  install(style, theme_of(ThemeId::Dark));
  const Theme& dark = theme_of(ThemeId::Dark);
  const auto same = [](const ImVec4& a, const ImVec4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
  };
  EXPECT_TRUE(same(style.Colors[ImGuiCol_WindowBg], dark[Slot::inset_bg].vec4()));
  EXPECT_TRUE(same(style.Colors[ImGuiCol_FrameBg], dark[Slot::text_input_bg].vec4()));
  EXPECT_TRUE(same(style.Colors[ImGuiCol_TextSelectedBg], dark[Slot::selection_bg].vec4()));
  EXPECT_TRUE(same(style.Colors[ImGuiCol_TextLink], dark[Slot::link].vec4()));
  EXPECT_TRUE(same(style.Colors[ImGuiCol_Button], dark[Slot::inset_bg].vec4()));
  EXPECT_TRUE(same(style.Colors[ImGuiCol_ModalWindowDimBg], dark[Slot::modal_scrim].vec4()));
  EXPECT_EQ(style.ItemSpacing.x, 6.0f);
  EXPECT_EQ(style.ItemSpacing.y, 4.0f);
  EXPECT_EQ(style.FramePadding.x, 8.0f);
  EXPECT_EQ(style.FramePadding.y, 3.0f);
  EXPECT_EQ(style.WindowRounding, 3.0f);
  EXPECT_EQ(style.FrameBorderSize, 1.0f);
  EXPECT_EQ(style.FontSizeBase, kBodyTextSize);
}

TEST(Themes, SwitchingThemeRestylesTheNextFrame) {
  test_support::ImGuiFrame f;
  ImVec4 drawn_bg{};
  const auto body = [&] {
    ImGui::Begin("window");
    drawn_bg = ImGui::GetStyleColorVec4(ImGuiCol_WindowBg);
    ImGui::End();
  };
  install(theme_of(ThemeId::HighContrastDark));
  f.frame(body);
  EXPECT_EQ(drawn_bg.x, theme_of(ThemeId::HighContrastDark)[Slot::inset_bg].vec4().x);
  install(theme_of(ThemeId::Light));
  f.frame(body);
  const ImVec4 light = theme_of(ThemeId::Light)[Slot::inset_bg].vec4();
  EXPECT_EQ(drawn_bg.x, light.x);
  EXPECT_EQ(drawn_bg.y, light.y);
  EXPECT_EQ(drawn_bg.z, light.z);
}

TEST(Themes, OnlyAChangedThemeIsInstalledAndTheNextFrameShowsIt) {
  test_support::ImGuiFrame f;
  InstalledTheme window;
  ImVec4 drawn_bg{};
  ThemeId painted_with{};
  ThemeId wanted = ThemeId::Dark;
  bool installed = false;
  const auto body = [&] {
    installed = window.make_current(wanted) || installed;
    painted_with = current().id;
    ImGui::Begin("window");
    drawn_bg = ImGui::GetStyleColorVec4(ImGuiCol_WindowBg);
    ImGui::End();
  };
  f.frame(body);
  EXPECT_TRUE(std::exchange(installed, false));
  f.frame(body);
  EXPECT_FALSE(installed);
  EXPECT_EQ(painted_with, ThemeId::Dark);
  EXPECT_EQ(drawn_bg.x, theme_of(ThemeId::Dark)[Slot::inset_bg].vec4().x);

  // Another window on the same thread paints with its own theme in between.
  set_current(theme_of(ThemeId::SlopIt));
  wanted = ThemeId::Light;
  f.frame(body);
  EXPECT_TRUE(std::exchange(installed, false));
  EXPECT_EQ(painted_with, ThemeId::Light);
  f.frame(body);
  EXPECT_EQ(drawn_bg.z, theme_of(ThemeId::Light)[Slot::inset_bg].vec4().z);
  EXPECT_EQ(window.installed(), ThemeId::Light);
  set_current(theme_of(ThemeId::HighContrastDark));
}

}  // namespace
}  // namespace vem::ui::shell
