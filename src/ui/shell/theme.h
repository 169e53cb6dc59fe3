#pragma once

// The four built-in colour themes. Every view paints with the colours of one
// theme record; the record in use is per thread (current), set by each
// window's root view at the start of its frame, because windows share the UI
// thread and each may show another theme. Colours are 8-bit RGBA with
// straight (not premultiplied) alpha.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/syntax/highlight.h"
#include "imgui.h"
#include "workbench/app/commands/layout/theme_id.h"

namespace vem::ui::shell {

using workbench::ThemeId;

struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;

  // From 0xRRGGBBAA.
  static constexpr Rgba hex(std::uint32_t rgba) {
    return Rgba{static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)};
  }
  ImU32 u32() const { return IM_COL32(r, g, b, a); }
  ImVec4 vec4() const { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

  friend constexpr bool operator==(const Rgba&, const Rgba&) = default;
};

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour roles, numbered in the order of the theme record. Roles that
// name a group (the buttons, the badges, the syntax colours ...) start the
// group; the members follow in order.
enum class Slot : std::uint8_t {
  hue_gray = 0,
  hue_blue = 1,
  hue_teal = 2,
  hue_green = 3,
  hue_yellow = 4,
  hue_orange = 5,
  hue_red = 6,
  hue_purple = 7,
  window_bg = 8,
  top_bar_bg = 9,
  activity_bar_bg = 10,
  side_panel_bg = 11,
  bottom_panel_bg = 12,
  status_bar_bg = 13,
  tab_strip_bg = 14,
  inset_bg = 15,
  hover_bg = 16,
  active_bg = 17,
  selected_row_bg = 18,
  surface_dark = 19,
  text_input_bg = 20,
  modal_bg = 21,
  toast_bg = 22,
  modal_scrim = 23,
  scrim_light = 24,
  info_bg = 25,
  warning_bg = 26,
  separator = 27,
  border = 28,
  border_strong = 29,
  control_border = 30,
  accent = 31,
  text = 32,
  text_strong = 33,
  text_weak = 34,
  text_faint = 35,
  error_soft = 36,
  link = 37,
  agent_orange = 38,
  warning = 39,
  error = 40,
  success = 41,
  selection_bg = 42,
  modified = 43,
  highlight_soft_bg = 44,
  highlight_bg = 45,
  highlight_strong_bg = 46,
  error_output = 47,
  scrollbar_thumb = 48,
  button_fill = 49,
  button_hover_fill = 50,
  button_border = 51,
  button_hover_border = 52,
  button_label = 53,
  primary_button_fill = 54,
  primary_button_hover_fill = 55,
  primary_button_border = 56,
  primary_button_label = 57,
  danger_button_fill = 58,
  danger_button_hover_fill = 59,
  danger_button_border = 60,
  danger_button_label = 61,
  agent_button_fill = 62,
  agent_button_hover_fill = 63,
  agent_button_border = 64,
  agent_button_label = 65,
  badge_green = 66,
  badge_red = 67,
  badge_yellow = 68,
  badge_orange = 69,
  alert_bg = 70,
  alert_text = 71,
  editor_bg = 72,
  editor_text = 73,
  line_number = 74,
  line_number_current = 75,
  current_line_bg = 76,
  cursor = 77,
  editor_selection = 78,
  editor_selection_unfocused = 79,
  find_scope_bg = 80,
  find_frame = 81,
  find_match_bg = 82,
  find_current_bg = 83,
  bracket_match_bg = 84,
  indent_guide = 85,
  special_row_bg = 86,
  special_row_alt_bg = 87,
  search_match_bg = 88,
  diff_added_bg = 89,
  diff_removed_bg = 90,
  diff_added_word_bg = 91,
  diff_removed_word_bg = 92,
  editor_mark_a = 93,
  editor_mark_b = 94,
  editor_mark_c = 95,
  scrollbar = 96,
  scrollbar_hover = 97,
  minimap_viewport = 98,
  minimap_viewport_hover = 99,
  banner_bg = 100,
  banner_border = 101,
  banner_text = 102,
  popup_shadow = 103,
  checker_light = 104,
  checker_dark = 105,
  syntax_comment = 106,
  syntax_keyword = 107,
  syntax_string = 108,
  syntax_escape = 109,
  syntax_number = 110,
  syntax_constant = 111,
  syntax_type = 112,
  syntax_function = 113,
  syntax_parameter = 114,
  syntax_property = 115,
  syntax_operator = 116,
  syntax_punctuation = 117,
  syntax_tag = 118,
  syntax_attribute = 119,
  syntax_namespace = 120,
  syntax_label = 121,
  syntax_heading = 122,
  syntax_emphasis = 123,
  syntax_strong = 124,
  syntax_link = 125,
  syntax_raw = 126,
  syntax_variable = 127,
  syntax_type_parameter = 128,
  syntax_enum_member = 129,
  syntax_macro = 130,
  lane_0 = 131,
  lane_1 = 132,
  lane_2 = 133,
  lane_3 = 134,
  lane_4 = 135,
  lane_5 = 136,
  lane_6 = 137,
  lane_7 = 138,
  file_status_modified = 139,
  file_status_added = 140,
  file_status_deleted = 141,
  file_status_untracked = 142,
  file_status_conflict = 143,
  diff_filler_bg = 144,
  diff_line_added_bg = 145,
  diff_line_removed_bg = 146,
  diff_word_added_bg = 147,
  diff_word_removed_bg = 148,
  log_verbose = 149,
  log_debug = 150,
  log_info = 151,
  log_warn = 152,
  log_error = 153,
  log_fatal = 154,
  state_running = 155,
  state_passed = 156,
  state_failed = 157,
  state_skipped = 158,
  logcat_selected_bg = 159,
  explorer_drop_bg = 160,
  file_type_default = 161,
  file_type_javascript = 162,
  file_type_typescript = 163,
  file_type_html = 164,
  file_type_css = 165,
  file_type_python = 166,
  file_type_rust = 167,
  file_type_go = 168,
  file_type_java = 169,
  file_type_kotlin = 170,
  file_type_cpp = 171,
  file_type_shell = 172,
  file_type_markdown = 173,
  file_type_json = 174,
  file_type_yaml = 175,
  file_type_c = 176,
  file_type_ruby = 177,
  file_type_php = 178,
  file_type_xml = 179,
  file_type_toml = 180,
};
inline constexpr std::size_t kSlotCount = 181;

// The terminal palette: the 16 ANSI colours (0 black ... 7 white, 8 to 15
// their bright forms), then foreground, background, cursor and selection.
inline constexpr std::size_t kPaletteSize = 20;
inline constexpr std::size_t kPaletteForeground = 16;
inline constexpr std::size_t kPaletteBackground = 17;
inline constexpr std::size_t kPaletteCursor = 18;
inline constexpr std::size_t kPaletteSelection = 19;
using TerminalPalette = std::array<Rgb, kPaletteSize>;

// One theme: constant, never changed at run time.
struct Theme {
  ThemeId id;
  std::string_view key;          // the "theme" setting's value
  std::string_view name;         // shown in the picker and on the Appearance page
  std::string_view description;  // one line
  std::array<Rgba, kSlotCount> colours;
  TerminalPalette palette;

  Rgba operator[](Slot slot) const { return colours[static_cast<std::size_t>(slot)]; }
  ImU32 u32(Slot slot) const { return (*this)[slot].u32(); }
  // The colour of a syntax highlight kind.
  Rgba syntax(::vem::editor::syntax::HighlightKind kind) const {
    return colours[static_cast<std::size_t>(Slot::syntax_comment) + static_cast<std::size_t>(kind)];
  }
};

inline constexpr std::size_t kThemeCount = 4;
inline constexpr std::array<ThemeId, kThemeCount> kThemeIds = {
    ThemeId::HighContrastDark, ThemeId::Dark, ThemeId::Light, ThemeId::SlopIt};

// The theme record of an id.
const Theme& theme_of(ThemeId id);
// The theme a "theme" setting names (trimmed); High Contrast Dark for any
// other text.
ThemeId theme_id_of_setting(std::string_view key);

// The theme every view of this thread paints with; High Contrast Dark until
// set_current.
const Theme& current();
void set_current(const Theme& theme);

// Text sizes in points of the theme's text styles.
inline constexpr float kSmallTextSize = 12.5f;
inline constexpr float kBodyTextSize = 13.5f;
inline constexpr float kMonoTextSize = 14.0f;
inline constexpr float kHeadingTextSize = 20.0f;

// Makes ImGui's own style match the theme: its base colours (dark, or light
// for Light), spacing, corner radii, borders and every colour of ImGui's
// widgets taken from the theme's roles.
void install(ImGuiStyle& style, const Theme& theme);
// The same on the current ImGui context's style.
void install(const Theme& theme);

}  // namespace vem::ui::shell
