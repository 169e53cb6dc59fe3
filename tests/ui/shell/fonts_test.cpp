// The font families a window installs: the table of families, and the
// installation into ImGui's atlas from the Debian font files the built-in
// fonts are made from.

#include "ui/shell/fonts.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "ui/support/imgui_frame.h"

namespace vem::ui::shell {
namespace {

using Names = std::vector<std::string>;

TEST(FontFamilyTable, BuiltInFamiliesAndFallbacksInOrder) {
  const std::vector<FamilyList> lists = family_lists({}, {"symbols", "Inter", "symbols"});
  const std::vector<FamilyList> expected = {
      {"proportional", {"Inter", "JetBrainsMono", "symbols"}},
      {"ui-medium", {"Inter-Medium", "Inter", "symbols"}},
      {"monospace", {"JetBrainsMono", "Inter", "symbols"}},
      {"mono-bold", {"JetBrainsMono-Bold", "JetBrainsMono", "symbols", "Inter"}},
      {"mono-italic", {"JetBrainsMono-Italic", "JetBrainsMono", "symbols", "Inter"}},
      {"editor", {"JetBrainsMono", "Inter", "symbols"}},
      {"terminal", {"JetBrainsMono", "Inter", "symbols"}},
      {"terminal-bold", {"JetBrainsMono-Bold", "JetBrainsMono", "symbols", "Inter"}},
      {"terminal-italic", {"JetBrainsMono-Italic", "JetBrainsMono", "symbols", "Inter"}},
  };
  EXPECT_EQ(lists, expected);
}

TEST(FontFamilyTable, LoadedFamiliesGoFirstAndATerminalWithoutBoldStillHasABoldFamily) {
  const struct {
    LoadedFaces loaded;
    Names editor, terminal, bold, italic;
  } cases[] = {
      {{.editor = true},
       {"user-editor", "JetBrainsMono", "Inter"},
       {"JetBrainsMono", "Inter"},
       {"JetBrainsMono-Bold", "JetBrainsMono"},
       {"JetBrainsMono-Italic", "JetBrainsMono"}},
      {{.terminal = true},
       {"JetBrainsMono", "Inter"},
       {"user-terminal", "JetBrainsMono", "Inter"},
       {"user-terminal", "JetBrainsMono"},
       {"user-terminal", "JetBrainsMono"}},
      {{.terminal = true, .terminal_bold = true, .terminal_italic = true},
       {"JetBrainsMono", "Inter"},
       {"user-terminal", "JetBrainsMono", "Inter"},
       {"user-terminal-bold", "user-terminal", "JetBrainsMono"},
       {"user-terminal-italic", "user-terminal", "JetBrainsMono"}},
  };
  for (const auto& c : cases) {
    const std::vector<FamilyList> lists = family_lists(c.loaded, {});
    EXPECT_EQ(lists[5].fonts, c.editor);
    EXPECT_EQ(lists[6].fonts, c.terminal);
    EXPECT_EQ(lists[7].fonts, c.bold);
    EXPECT_EQ(lists[8].fonts, c.italic);
  }
}

std::shared_ptr<const std::vector<unsigned char>> read_font(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  return std::make_shared<const std::vector<unsigned char>>(std::istreambuf_iterator<char>(in),
                                                            std::istreambuf_iterator<char>());
}

std::span<const unsigned char> span_of(const std::shared_ptr<const std::vector<unsigned char>>& b) {
  return b ? std::span<const unsigned char>(b->data(), b->size())
           : std::span<const unsigned char>();
}

TEST(Fonts, InstallBuildsEveryFamilyIntoTheAtlas) {
  const auto inter = read_font("/usr/share/fonts/opentype/inter/Inter-Regular.otf");
  const auto medium = read_font("/usr/share/fonts/opentype/inter/Inter-Medium.otf");
  const auto mono = read_font("/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf");
  const auto bold = read_font("/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Bold.ttf");
  const auto italic =
      read_font("/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Italic.ttf");
  if (!inter || !medium || !mono || !bold || !italic)
    GTEST_SKIP() << "the font packages are missing";

  test_support::ImGuiFrame f;
  Fonts fonts(
      BuiltinFonts{span_of(inter), span_of(medium), span_of(mono), span_of(bold), span_of(italic)},
      {});
  // A terminal family whose bold file is no font: it is left out.
  auto junk = std::make_shared<const std::vector<unsigned char>>(4096, 0x5a);
  FontFamilyData terminal{"Mono Plus", FontFace{mono, 0}, FontFace{junk, 0}, std::nullopt};
  fonts.install(f.io().Fonts, nullptr, &terminal);
  fonts.set_large(FontFace{inter, 0});
  fonts.install(f.io().Fonts, nullptr, &terminal);

  const FamilyFonts& families = fonts.families();
  EXPECT_EQ(families.size(), 9u);
  EXPECT_EQ(f.io().FontDefault, families.at("proportional"));
  EXPECT_EQ(families.at("ui-medium")->Sources.Size, 3);      // + fallback-large
  EXPECT_EQ(families.at("terminal-bold")->Sources.Size, 3);  // junk bold left out
  EXPECT_EQ(families.at("terminal")->Sources.Size, 4);

  set_current_families(&families);
  ImVec2 heading{};
  f.frame([&] {
    EXPECT_EQ(family_font(kUiMedium), families.at("ui-medium"));
    ImGui::PushFont(family_font(kUiMedium), 20.0f);
    heading = ImGui::CalcTextSize("vemi \u2713");
    ImGui::Text("vemi \u2713");
    ImGui::PopFont();
  });
  set_current_families(nullptr);
  EXPECT_GT(heading.x, 0.0f);
}

TEST(Fonts, FollowingTheWindowsStateInstallsOnlyWhenItChanged) {
  const auto mono = read_font("/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf");
  const auto inter = read_font("/usr/share/fonts/opentype/inter/Inter-Regular.otf");
  if (!mono || !inter) GTEST_SKIP() << "the font packages are missing";
  test_support::ImGuiFrame f;
  Fonts fonts(
      BuiltinFonts{span_of(inter), span_of(inter), span_of(mono), span_of(mono), span_of(mono)},
      {});
  workbench::session::FontState state;
  EXPECT_TRUE(fonts.follow(state, f.io().Fonts));
  EXPECT_FALSE(fonts.follow(state, f.io().Fonts));
  EXPECT_EQ(fonts.families().size(), 9u);

  // The face for undrawable text arrives: it is taken out and appended once.
  state.fallback = FontFace{inter, 0};
  ++state.changes;
  EXPECT_TRUE(fonts.follow(state, f.io().Fonts));
  EXPECT_FALSE(state.fallback.has_value());
  ASSERT_EQ(fonts.fallbacks().size(), 1u);
  EXPECT_EQ(fonts.fallbacks()[0].name, "fallback-large");
  EXPECT_EQ(fonts.families().at("editor")->Sources.Size, 3);

  // An editor family is loaded: it goes in front of the editor family.
  state.set(workbench::session::FontRole::Editor,
            std::make_unique<FontFamilyData>(FontFamilyData{"Mono", FontFace{mono, 0}, {}, {}}));
  EXPECT_TRUE(fonts.follow(state, f.io().Fonts));
  EXPECT_EQ(fonts.families().at("editor")->Sources.Size, 4);
  f.frame([] { ImGui::Text("after the change"); });
}

}  // namespace
}  // namespace vem::ui::shell
