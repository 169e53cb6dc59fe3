#include "ui/shell/theme.h"

namespace vem::ui::shell {
namespace {

// One row per slot: the colour in High Contrast Dark, Dark, Light and Slop it!
// (0xRRGGBBAA).
constexpr std::uint32_t kTable[kSlotCount][kThemeCount] = {
    {0x9aa0a6ff, 0x9aa0a6ff, 0x5f6368ff, 0x9aa0a6ff},  // 0 hue_gray
    {0x4d9cffff, 0x4d9cffff, 0x1a66d6ff, 0x4d9cffff},  // 1 hue_blue
    {0x2ec4b6ff, 0x2ec4b6ff, 0x008577ff, 0x2ec4b6ff},  // 2 hue_teal
    {0x5fc86bff, 0x5fc86bff, 0x2e8b3aff, 0x5fc86bff},  // 3 hue_green
    {0xe8c547ff, 0xe8c547ff, 0x9a7b00ff, 0xe8c547ff},  // 4 hue_yellow
    {0xf08c3aff, 0xf08c3aff, 0xc25a00ff, 0xf08c3aff},  // 5 hue_orange
    {0xf05a5aff, 0xf05a5aff, 0xc62828ff, 0xf05a5aff},  // 6 hue_red
    {0xb380ffff, 0xb380ffff, 0x7b3fd1ff, 0xb380ffff},  // 7 hue_purple
    {0x000000ff, 0x313335ff, 0xf2f3f5ff, 0x1e1b4bff},  // 8 window_bg
    {0x000000ff, 0x3c3f41ff, 0xe8eaedff, 0x312e81ff},  // 9 top_bar_bg
    {0x000000ff, 0x3c3f41ff, 0xe8eaedff, 0x2e1065ff},  // 10 activity_bar_bg
    {0x000000ff, 0x313335ff, 0xf7f8faff, 0x1e1b4bff},  // 11 side_panel_bg
    {0x000000ff, 0x2b2b2bff, 0xffffffff, 0x1a1744ff},  // 12 bottom_panel_bg
    {0x000000ff, 0x3c3f41ff, 0xe8eaedff, 0x6d28d9ff},  // 13 status_bar_bg
    {0x000000ff, 0x3c3f41ff, 0xeceef1ff, 0x262262ff},  // 14 tab_strip_bg
    {0x121212ff, 0x2b2d30ff, 0xffffffff, 0x2a2566ff},  // 15 inset_bg
    {0x1f1f1fff, 0x45484aff, 0xdfe1e5ff, 0x3b3490ff},  // 16 hover_bg
    {0x2a2a2aff, 0x4e5254ff, 0xd3d6dbff, 0x4c1d95ff},  // 17 active_bg
    {0x1a2b4dff, 0x2f4a6dff, 0xd4e2faff, 0x5b21b6ff},  // 18 selected_row_bg
    {0x0a0a0aff, 0x26282aff, 0xe4e6eaff, 0x17143dff},  // 19 surface_dark
    {0x0d0d0dff, 0x2b2b2bff, 0xffffffff, 0x17143dff},  // 20 text_input_bg
    {0x141414ff, 0x3c3f41ff, 0xffffffff, 0x2a2566ff},  // 21 modal_bg
    {0x1a1a1aff, 0x3c3f41ff, 0xffffffff, 0x312e81ff},  // 22 toast_bg
    {0x0000008c, 0x00000078, 0x00000050, 0x2e106aa0},  // 23 modal_scrim
    {0x00000060, 0x00000050, 0x00000030, 0x2e106a70},  // 24 scrim_light
    {0x0f1f3aff, 0x2d3f55ff, 0xe3edfbff, 0x1e3a8aff},  // 25 info_bg
    {0x3a2f00ff, 0x4f4424ff, 0xfff4ccff, 0x713f12ff},  // 26 warning_bg
    {0x262626ff, 0x4b4d4fff, 0xd5d8dcff, 0x4c3fb0ff},  // 27 separator
    {0x3a3a3aff, 0x555759ff, 0xc4c8cdff, 0x6d5ce0ff},  // 28 border
    {0x5a5a5aff, 0x6e7072ff, 0xa8adb3ff, 0x8b7cf6ff},  // 29 border_strong
    {0x4a4a4aff, 0x5e6062ff, 0xb7bbc1ff, 0x7c6cf0ff},  // 30 control_border
    {0x3574f0ff, 0x589df6ff, 0x2864c8ff, 0x22d3eeff},  // 31 accent
    {0xd6d6d6ff, 0xd0d0d0ff, 0x242424ff, 0xede9feff},  // 32 text
    {0xffffffff, 0xeeeeeeff, 0x000000ff, 0xffffffff},  // 33 text_strong
    {0x8b8b8bff, 0xadadadff, 0x5c5c5cff, 0xd8b4feff},  // 34 text_weak
    {0x5e5e5eff, 0x7a7c7eff, 0x9a9ea4ff, 0xa78bfaff},  // 35 text_faint
    {0xf19a95ff, 0xf2a09cff, 0xb23c3cff, 0xfda4afff},  // 36 error_soft
    {0x5e9bffff, 0x589df6ff, 0x1f5fbfff, 0x67e8f9ff},  // 37 link
    {0xe8804aff, 0xe8804aff, 0xc25a00ff, 0xfb923cff},  // 38 agent_orange
    {0xe0b040ff, 0xe0b850ff, 0x9a6700ff, 0xfacc15ff},  // 39 warning
    {0xe5534bff, 0xf0716cff, 0xc62828ff, 0xfb7185ff},  // 40 error
    {0x5fb86bff, 0x6aab73ff, 0x2e7d32ff, 0x4ade80ff},  // 41 success
    {0x214283ff, 0x214283ff, 0xc7ddf8ff, 0x6b21a8ff},  // 42 selection_bg
    {0x6897d8ff, 0x6897bbff, 0x1a66d6ff, 0x93c5fdff},  // 43 modified
    {0x2e2a14ff, 0x3d3a26ff, 0xfff8d6ff, 0x3f3410ff},  // 44 highlight_soft_bg
    {0x4a3f12ff, 0x52482aff, 0xfcefb4ff, 0x5b4a14ff},  // 45 highlight_bg
    {0x6a5a14ff, 0x6b5e2fff, 0xf7e08aff, 0x7c6414ff},  // 46 highlight_strong_bg
    {0xf07070ff, 0xf0716cff, 0xc62828ff, 0xfb7185ff},  // 47 error_output
    {0xffffff40, 0xffffff38, 0x00000038, 0xe9d5ff50},  // 48 scrollbar_thumb
    {0x1a1a1aff, 0x4c5052ff, 0xffffffff, 0x3b3490ff},  // 49 button_fill
    {0x2a2a2aff, 0x565a5cff, 0xeef0f3ff, 0x4c44b0ff},  // 50 button_hover_fill
    {0x4a4a4aff, 0x5e6062ff, 0xc4c8cdff, 0x6d5ce0ff},  // 51 button_border
    {0x6a6a6aff, 0x74777aff, 0xa8adb3ff, 0x8b7cf6ff},  // 52 button_hover_border
    {0xe6e6e6ff, 0xdfe1e5ff, 0x1f1f1fff, 0xf5f3ffff},  // 53 button_label
    {0x3574f0ff, 0x365880ff, 0x2864c8ff, 0xc026d3ff},  // 54 primary_button_fill
    {0x4a84f5ff, 0x3f6793ff, 0x3373d9ff, 0xd946efff},  // 55 primary_button_hover_fill
    {0x5a8ff5ff, 0x4c78aaff, 0x1f55adff, 0xf0abfcff},  // 56 primary_button_border
    {0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff},  // 57 primary_button_label
    {0x8a2020ff, 0x7a3030ff, 0xc62828ff, 0xbe123cff},  // 58 danger_button_fill
    {0xa02828ff, 0x8c3838ff, 0xd63a3aff, 0xe11d48ff},  // 59 danger_button_hover_fill
    {0xc04040ff, 0xa04848ff, 0xa31f1fff, 0xfb7185ff},  // 60 danger_button_border
    {0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff},  // 61 danger_button_label
    {0x8a4a20ff, 0x7a4a2aff, 0xc25a00ff, 0xc2410cff},  // 62 agent_button_fill
    {0xa05a28ff, 0x8c5634ff, 0xd96a0aff, 0xea580cff},  // 63 agent_button_hover_fill
    {0xd07040ff, 0xb0683cff, 0x9a4700ff, 0xfdba74ff},  // 64 agent_button_border
    {0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff},  // 65 agent_button_label
    {0x12321aff, 0x2f4a34ff, 0xdcf3e0ff, 0x14532dff},  // 66 badge_green
    {0x3a1414ff, 0x553030ff, 0xfbe0e0ff, 0x4c0519ff},  // 67 badge_red
    {0x352c0aff, 0x4f4424ff, 0xfff1c2ff, 0x422006ff},  // 68 badge_yellow
    {0x3a2010ff, 0x553a28ff, 0xffe6d2ff, 0x431407ff},  // 69 badge_orange
    {0x5a1a1aff, 0x6a2c2cff, 0xfde2e2ff, 0x9f1239ff},  // 70 alert_bg
    {0xffd6d6ff, 0xffd0d0ff, 0x8a1c1cff, 0xffe4e6ff},  // 71 alert_text
    {0x000000ff, 0x2b2b2bff, 0xffffffff, 0x13103aff},  // 72 editor_bg
    {0xd6d6d6ff, 0xa9b7c6ff, 0x1f1f1fff, 0xe0e7ffff},  // 73 editor_text
    {0x5a5a5aff, 0x606366ff, 0x9a9ea4ff, 0x7c6cc4ff},  // 74 line_number
    {0xb0b0b0ff, 0xa4a3a3ff, 0x404040ff, 0xe9d5ffff},  // 75 line_number_current
    {0x141414ff, 0x323232ff, 0xf5f8feff, 0x1f1a52ff},  // 76 current_line_bg
    {0xffffffff, 0xbbbbbbff, 0x000000ff, 0x22d3eeff},  // 77 cursor
    {0x214283ff, 0x214283ff, 0xc7ddf8ff, 0x6b21a8ff},  // 78 editor_selection
    {0x1a2f5aff, 0x2d3a4fff, 0xe0e8f3ff, 0x4a1d78ff},  // 79 editor_selection_unfocused
    {0x1e2a3aff, 0x2f3a46ff, 0xeaf1fbff, 0x25205aff},  // 80 find_scope_bg
    {0x5a6a80ff, 0x5c6f85ff, 0x8aa4c8ff, 0x8b7cf6ff},  // 81 find_frame
    {0x32593dff, 0x32593dff, 0xf4d994ff, 0x6d28d9ff},  // 82 find_match_bg
    {0x4e7a3aff, 0x5a7a3aff, 0xf2b84cff, 0xa21cafff},  // 83 find_current_bg
    {0x3b514dff, 0x3b514dff, 0xcfe8d2ff, 0x4338caff},  // 84 bracket_match_bg
    {0x1e1e1eff, 0x393b3dff, 0xe8e9ebff, 0x2a2566ff},  // 85 indent_guide
    {0x101820ff, 0x2f3437ff, 0xf1f5fbff, 0x1c1850ff},  // 86 special_row_bg
    {0x1a1410ff, 0x37332fff, 0xfbf7f1ff, 0x261650ff},  // 87 special_row_alt_bg
    {0x3c3a14ff, 0x48472aff, 0xfbf0b0ff, 0x5b4a14ff},  // 88 search_match_bg
    {0x12301aff, 0x294436ff, 0xe3f6e6ff, 0x14532dff},  // 89 diff_added_bg
    {0x3a1414ff, 0x484a4aff, 0xfbe4e4ff, 0x4c0519ff},  // 90 diff_removed_bg
    {0x1f5a2cff, 0x375f45ff, 0xbfe9c6ff, 0x166534ff},  // 91 diff_added_word_bg
    {0x6a2020ff, 0x6b3a3aff, 0xf5bcbcff, 0x881337ff},  // 92 diff_removed_word_bg
    {0xe5534bff, 0xf0716cff, 0xc62828ff, 0xfb7185ff},  // 93 editor_mark_a
    {0xe0b040ff, 0xe0b850ff, 0x9a6700ff, 0xfacc15ff},  // 94 editor_mark_b
    {0x3574f0ff, 0x589df6ff, 0x2864c8ff, 0x22d3eeff},  // 95 editor_mark_c
    {0xffffff30, 0xffffff30, 0x00000030, 0xe9d5ff40},  // 96 scrollbar
    {0xffffff60, 0xffffff58, 0x00000058, 0xe9d5ff70},  // 97 scrollbar_hover
    {0xffffff18, 0xffffff18, 0x00000014, 0xe9d5ff20},  // 98 minimap_viewport
    {0xffffff30, 0xffffff30, 0x00000028, 0xe9d5ff38},  // 99 minimap_viewport_hover
    {0x2a1f08ff, 0x4a4226ff, 0xfff4d6ff, 0x422006ff},  // 100 banner_bg
    {0x6a5020ff, 0x7a6a3aff, 0xe0c070ff, 0xa16207ff},  // 101 banner_border
    {0xf0d890ff, 0xe8d8a8ff, 0x5a4200ff, 0xfef3c7ff},  // 102 banner_text
    {0x00000080, 0x00000060, 0x00000030, 0x0f052a80},  // 103 popup_shadow
    {0x3a3a3aff, 0x4a4a4aff, 0xffffffff, 0x3b3490ff},  // 104 checker_light
    {0x262626ff, 0x3a3a3aff, 0xe0e0e0ff, 0x2a2566ff},  // 105 checker_dark
    {0x7a7e85ff, 0x808080ff, 0x8c8c8cff, 0x8b7fc7ff},  // 106 syntax_comment
    {0xcf8e6dff, 0xcc7832ff, 0x0033b3ff, 0xf472b6ff},  // 107 syntax_keyword
    {0x6aab73ff, 0x6a8759ff, 0x067d17ff, 0x5eead4ff},  // 108 syntax_string
    {0xcf8e6dff, 0xcc7832ff, 0x0037a6ff, 0xf9a8d4ff},  // 109 syntax_escape
    {0x2aacb8ff, 0x6897bbff, 0x1750ebff, 0xfbbf24ff},  // 110 syntax_number
    {0xc77dbbff, 0x9876aaff, 0x871094ff, 0xc084fcff},  // 111 syntax_constant
    {0x16baacff, 0xa9b7c6ff, 0x008080ff, 0x67e8f9ff},  // 112 syntax_type
    {0x56a8f5ff, 0xffc66dff, 0x00627aff, 0xa78bfaff},  // 113 syntax_function
    {0xd6d6d6ff, 0xa9b7c6ff, 0x1f1f1fff, 0xe0e7ffff},  // 114 syntax_parameter
    {0xc77dbbff, 0x9876aaff, 0x871094ff, 0xf0abfcff},  // 115 syntax_property
    {0xd6d6d6ff, 0xa9b7c6ff, 0x1f1f1fff, 0xe9d5ffff},  // 116 syntax_operator
    {0xa8a8a8ff, 0xa9b7c6ff, 0x3a3a3aff, 0xc4b5fdff},  // 117 syntax_punctuation
    {0xd5b778ff, 0xe8bf6aff, 0x0033b3ff, 0xf472b6ff},  // 118 syntax_tag
    {0xbababaff, 0xbababaff, 0x174ad4ff, 0xfcd34dff},  // 119 syntax_attribute
    {0xb3ae60ff, 0xb09d79ff, 0x5c4e00ff, 0x93c5fdff},  // 120 syntax_namespace
    {0xcf8e6dff, 0xcc7832ff, 0x0033b3ff, 0xf472b6ff},  // 121 syntax_label
    {0x5e9bffff, 0x6897bbff, 0x0033b3ff, 0x22d3eeff},  // 122 syntax_heading
    {0xd6d6d6ff, 0xa9b7c6ff, 0x1f1f1fff, 0xe0e7ffff},  // 123 syntax_emphasis
    {0xffffffff, 0xcc7832ff, 0x000000ff, 0xffffffff},  // 124 syntax_strong
    {0x5e9bffff, 0x287bdeff, 0x006dccff, 0x22d3eeff},  // 125 syntax_link
    {0x6aab73ff, 0x6a8759ff, 0x067d17ff, 0x5eead4ff},  // 126 syntax_raw
    {0xd6d6d6ff, 0xa9b7c6ff, 0x1f1f1fff, 0xe0e7ffff},  // 127 syntax_variable
    {0x16baacff, 0x20999dff, 0x007e8aff, 0x67e8f9ff},  // 128 syntax_type_parameter
    {0xc77dbbff, 0x9876aaff, 0x871094ff, 0xc084fcff},  // 129 syntax_enum_member
    {0xb3ae60ff, 0xbbb529ff, 0x9e880dff, 0xfde047ff},  // 130 syntax_macro
    {0x4d9cffff, 0x4d9cffff, 0x1a66d6ff, 0x22d3eeff},  // 131 lane_0
    {0x5fc86bff, 0x5fc86bff, 0x2e8b3aff, 0xf472b6ff},  // 132 lane_1
    {0xf08c3aff, 0xf08c3aff, 0xc25a00ff, 0xa78bfaff},  // 133 lane_2
    {0xb380ffff, 0xb380ffff, 0x7b3fd1ff, 0xfbbf24ff},  // 134 lane_3
    {0xe8c547ff, 0xe8c547ff, 0x9a7b00ff, 0x4ade80ff},  // 135 lane_4
    {0x2ec4b6ff, 0x2ec4b6ff, 0x008577ff, 0xfb923cff},  // 136 lane_5
    {0xf05a5aff, 0xf05a5aff, 0xc62828ff, 0xfb7185ff},  // 137 lane_6
    {0x9aa0a6ff, 0x9aa0a6ff, 0x5f6368ff, 0xe9d5ffff},  // 138 lane_7
    {0x6897d8ff, 0x6897bbff, 0x1a66d6ff, 0x93c5fdff},  // 139 file_status_modified
    {0x5fb86bff, 0x629755ff, 0x2e7d32ff, 0x4ade80ff},  // 140 file_status_added
    {0x7a7a7aff, 0x6c6c6cff, 0x8a8a8aff, 0xa78bfaff},  // 141 file_status_deleted
    {0xe0884aff, 0xd1675aff, 0xc25a00ff, 0xfb923cff},  // 142 file_status_untracked
    {0xe5534bff, 0xf0716cff, 0xc62828ff, 0xfb7185ff},  // 143 file_status_conflict
    {0x0d0d0dff, 0x323436ff, 0xf0f1f3ff, 0x191547ff},  // 144 diff_filler_bg
    {0x12301aff, 0x294436ff, 0xe3f6e6ff, 0x14532dff},  // 145 diff_line_added_bg
    {0x3a1414ff, 0x484a4aff, 0xfbe4e4ff, 0x4c0519ff},  // 146 diff_line_removed_bg
    {0x1f5a2cff, 0x375f45ff, 0xbfe9c6ff, 0x166534ff},  // 147 diff_word_added_bg
    {0x6a2020ff, 0x6b3a3aff, 0xf5bcbcff, 0x881337ff},  // 148 diff_word_removed_bg
    {0x8b8b8bff, 0x8a8a8aff, 0x6b6b6bff, 0xa78bfaff},  // 149 log_verbose
    {0x5e9bffff, 0x6897bbff, 0x1a66d6ff, 0x93c5fdff},  // 150 log_debug
    {0x5fb86bff, 0x6aab73ff, 0x2e7d32ff, 0x4ade80ff},  // 151 log_info
    {0xe0b040ff, 0xe0b850ff, 0x9a6700ff, 0xfacc15ff},  // 152 log_warn
    {0xe5534bff, 0xf0716cff, 0xc62828ff, 0xfb7185ff},  // 153 log_error
    {0xff6ad5ff, 0xd87bd8ff, 0xa31f9eff, 0xf0abfcff},  // 154 log_fatal
    {0x4d9cffff, 0x589df6ff, 0x1a66d6ff, 0x22d3eeff},  // 155 state_running
    {0x5fb86bff, 0x6aab73ff, 0x2e7d32ff, 0x4ade80ff},  // 156 state_passed
    {0xe5534bff, 0xf0716cff, 0xc62828ff, 0xfb7185ff},  // 157 state_failed
    {0x8b8b8bff, 0x8a8a8aff, 0x6b6b6bff, 0xa78bfaff},  // 158 state_skipped
    {0x1a2b4dff, 0x2f4a6dff, 0xd4e2faff, 0x5b21b6ff},  // 159 logcat_selected_bg
    {0x1a2b4dff, 0x2f4a6dff, 0xd4e2faff, 0x4c1d95ff},  // 160 explorer_drop_bg
    {0x9aa0a6ff, 0x9aa0a6ff, 0x5f6368ff, 0xc4b5fdff},  // 161 file_type_default
    {0xf0db4fff, 0xf0db4fff, 0xa08a00ff, 0xfde047ff},  // 162 file_type_javascript
    {0x3178c6ff, 0x3178c6ff, 0x235a9fff, 0x60a5faff},  // 163 file_type_typescript
    {0xe44d26ff, 0xe44d26ff, 0xb8381dff, 0xfb923cff},  // 164 file_type_html
    {0x563d7cff, 0x563d7cff, 0x4a2f70ff, 0xc084fcff},  // 165 file_type_css
    {0x3572a5ff, 0x3572a5ff, 0x2a5a86ff, 0x38bdf8ff},  // 166 file_type_python
    {0xdea584ff, 0xdea584ff, 0xa8683aff, 0xfdba74ff},  // 167 file_type_rust
    {0x00add8ff, 0x00add8ff, 0x007d9cff, 0x22d3eeff},  // 168 file_type_go
    {0xb07219ff, 0xb07219ff, 0x8a5610ff, 0xfbbf24ff},  // 169 file_type_java
    {0xa97bffff, 0xa97bffff, 0x7a4fd6ff, 0xa78bfaff},  // 170 file_type_kotlin
    {0xf34b7dff, 0xf34b7dff, 0xc22d5aff, 0xf472b6ff},  // 171 file_type_cpp
    {0x555555ff, 0x555555ff, 0x333333ff, 0xe9d5ffff},  // 172 file_type_shell
    {0x89e051ff, 0x89e051ff, 0x3a8a1aff, 0x86efacff},  // 173 file_type_markdown
    {0xe38c00ff, 0xe38c00ff, 0xa86400ff, 0xfcd34dff},  // 174 file_type_json
    {0xcb171eff, 0xcb171eff, 0xa31218ff, 0xfb7185ff},  // 175 file_type_yaml
    {0xf1e05aff, 0xf1e05aff, 0x8a7a10ff, 0xfef08aff},  // 176 file_type_c
    {0x701516ff, 0x701516ff, 0x701516ff, 0xf9a8d4ff},  // 177 file_type_ruby
    {0x4f5d95ff, 0x4f5d95ff, 0x3f4b7aff, 0xa5b4fcff},  // 178 file_type_php
    {0x178600ff, 0x178600ff, 0x136a00ff, 0x4ade80ff},  // 179 file_type_xml
    {0x6e4c13ff, 0x6e4c13ff, 0x5a3e10ff, 0xd6d3d1ff},  // 180 file_type_toml
};

constexpr std::array<Rgba, kSlotCount> column(std::size_t theme) {
  std::array<Rgba, kSlotCount> colours{};
  for (std::size_t slot = 0; slot < kSlotCount; ++slot)
    colours[slot] = Rgba::hex(kTable[slot][theme]);
  return colours;
}

constexpr Rgb rgb(std::uint32_t hex) {
  return Rgb{static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
             static_cast<std::uint8_t>(hex)};
}

constexpr TerminalPalette palette(const std::array<std::uint32_t, kPaletteSize>& hex) {
  TerminalPalette out{};
  for (std::size_t i = 0; i < kPaletteSize; ++i)
    out[i] = rgb(hex[i]);
  return out;
}

const std::array<Theme, kThemeCount> kThemes = {
    Theme{ThemeId::HighContrastDark, "high-contrast-dark", "High Contrast Dark",
          "True black surfaces and bright text (the original look).", column(0),
          palette({0x000000, 0xcd3131, 0x0dbc79, 0xe5e510, 0x2472c8, 0xbc3fbc, 0x11a8cd,
                   0xe5e5e5, 0x666666, 0xf14c4c, 0x23d18b, 0xf5f543, 0x3b8eea, 0xd670d6,
                   0x29b8db, 0xffffff, 0xd6d6d6, 0x000000, 0xffffff, 0x214283})},
    Theme{ThemeId::Dark, "dark", "Dark",
          "Softer grey surfaces, inspired by the Darcula theme of IntelliJ IDEA.", column(1),
          palette({0x000000, 0xf0524f, 0x5c962c, 0xa68a0d, 0x3993d4, 0xa771bf, 0x00a3a3,
                   0x808080, 0x595959, 0xff4050, 0x4fc414, 0xe5bf00, 0x1fb0ff, 0xed7eed,
                   0x00e5e5, 0xffffff, 0xa9b7c6, 0x2b2b2b, 0xbbbbbb, 0x214283})},
    Theme{ThemeId::Light, "light", "Light", "Light surfaces and dark text.", column(2),
          palette({0x000000, 0xc91b00, 0x00a600, 0x9a7b00, 0x0225c7, 0xb42fb4, 0x00838f,
                   0xc7c7c7, 0x686868, 0xe0413a, 0x21a62c, 0xb58900, 0x3b5bdb, 0xd13bd1,
                   0x0097a7, 0x3a3a3a, 0x1f1f1f, 0xffffff, 0x000000, 0xc7ddf8})},
    Theme{ThemeId::SlopIt, "slop-it", "Slop it!",
          "Seamlessly elevate your workflow with vibrant violet synergy. Not a grey in sight.",
          column(3), palette({0x1e1b4b, 0xfb7185, 0x4ade80, 0xfacc15, 0x60a5fa, 0xe879f9, 0x22d3ee,
                              0xe0e7ff, 0x6d5ce0, 0xfda4af, 0x86efac, 0xfde047, 0x93c5fd, 0xf0abfc,
                              0x67e8f9, 0xffffff, 0xe0e7ff, 0x13103a, 0x22d3ee, 0x6b21a8})},
};

thread_local const Theme* tl_current = &kThemes[0];

ImVec4 vec(const Theme& theme, Slot slot) {
  return theme[slot].vec4();
}

}  // namespace

const Theme& theme_of(ThemeId id) {
  const auto index = static_cast<std::size_t>(id);
  return kThemes[index < kThemeCount ? index : 0];
}

ThemeId theme_id_of_setting(std::string_view key) {
  return workbench::theme_from_key(key).value_or(ThemeId::HighContrastDark);
}

const Theme& current() {
  return *tl_current;
}
void set_current(const Theme& theme) {
  tl_current = &theme;
}

void install(ImGuiStyle& style, const Theme& theme) {
  const bool light = theme.id == ThemeId::Light;
  if (light) {
    ImGui::StyleColorsLight(&style);
  } else {
    ImGui::StyleColorsDark(&style);
  }

  style.FontSizeBase = kBodyTextSize;
  style.ItemSpacing = ImVec2(6.0f, 4.0f);
  style.FramePadding = ImVec2(8.0f, 3.0f);
  style.WindowRounding = 3.0f;
  style.PopupRounding = 3.0f;
  style.ChildRounding = 3.0f;
  style.FrameRounding = 3.0f;
  style.GrabRounding = 3.0f;
  style.TabRounding = 3.0f;
  style.ScrollbarRounding = 3.0f;
  style.WindowBorderSize = 1.0f;
  style.PopupBorderSize = 1.0f;
  style.FrameBorderSize = 1.0f;

  ImVec4* c = style.Colors;
  const ImVec4 clear(0.0f, 0.0f, 0.0f, 0.0f);
  c[ImGuiCol_Text] = vec(theme, Slot::text);
  c[ImGuiCol_TextDisabled] = vec(theme, Slot::text_faint);
  c[ImGuiCol_WindowBg] = vec(theme, Slot::inset_bg);
  c[ImGuiCol_ChildBg] = clear;
  c[ImGuiCol_PopupBg] = vec(theme, Slot::inset_bg);
  c[ImGuiCol_Border] = vec(theme, Slot::border);
  c[ImGuiCol_BorderShadow] = clear;
  c[ImGuiCol_FrameBg] = vec(theme, Slot::text_input_bg);
  c[ImGuiCol_FrameBgHovered] = vec(theme, Slot::hover_bg);
  c[ImGuiCol_FrameBgActive] = vec(theme, Slot::active_bg);
  c[ImGuiCol_TitleBg] = vec(theme, Slot::window_bg);
  c[ImGuiCol_TitleBgActive] = vec(theme, Slot::top_bar_bg);
  c[ImGuiCol_TitleBgCollapsed] = vec(theme, Slot::window_bg);
  c[ImGuiCol_MenuBarBg] = vec(theme, Slot::top_bar_bg);
  c[ImGuiCol_ScrollbarBg] = clear;
  c[ImGuiCol_ScrollbarGrab] = vec(theme, Slot::scrollbar);
  c[ImGuiCol_ScrollbarGrabHovered] = vec(theme, Slot::scrollbar_hover);
  c[ImGuiCol_ScrollbarGrabActive] = vec(theme, Slot::scrollbar_hover);
  c[ImGuiCol_CheckMark] = vec(theme, Slot::text_strong);
  c[ImGuiCol_CheckboxSelectedBg] = vec(theme, Slot::accent);
  c[ImGuiCol_SliderGrab] = vec(theme, Slot::accent);
  c[ImGuiCol_SliderGrabActive] = vec(theme, Slot::link);
  // Buttons use the weak fills: inactive inset_bg, hovered hover_bg,
  // pressed active_bg.
  c[ImGuiCol_Button] = vec(theme, Slot::inset_bg);
  c[ImGuiCol_ButtonHovered] = vec(theme, Slot::hover_bg);
  c[ImGuiCol_ButtonActive] = vec(theme, Slot::active_bg);
  c[ImGuiCol_Header] = vec(theme, Slot::selected_row_bg);
  c[ImGuiCol_HeaderHovered] = vec(theme, Slot::hover_bg);
  c[ImGuiCol_HeaderActive] = vec(theme, Slot::active_bg);
  c[ImGuiCol_Separator] = vec(theme, Slot::separator);
  c[ImGuiCol_SeparatorHovered] = vec(theme, Slot::control_border);
  c[ImGuiCol_SeparatorActive] = vec(theme, Slot::accent);
  c[ImGuiCol_ResizeGrip] = clear;
  c[ImGuiCol_ResizeGripHovered] = vec(theme, Slot::control_border);
  c[ImGuiCol_ResizeGripActive] = vec(theme, Slot::accent);
  c[ImGuiCol_InputTextCursor] = vec(theme, Slot::text);
  c[ImGuiCol_Tab] = vec(theme, Slot::tab_strip_bg);
  c[ImGuiCol_TabHovered] = vec(theme, Slot::hover_bg);
  c[ImGuiCol_TabSelected] = vec(theme, Slot::editor_bg);
  c[ImGuiCol_TabSelectedOverline] = vec(theme, Slot::accent);
  c[ImGuiCol_TabDimmed] = vec(theme, Slot::tab_strip_bg);
  c[ImGuiCol_TabDimmedSelected] = vec(theme, Slot::editor_bg);
  c[ImGuiCol_TabDimmedSelectedOverline] = vec(theme, Slot::separator);
  c[ImGuiCol_PlotLines] = vec(theme, Slot::accent);
  c[ImGuiCol_PlotLinesHovered] = vec(theme, Slot::warning);
  c[ImGuiCol_PlotHistogram] = vec(theme, Slot::accent);
  c[ImGuiCol_PlotHistogramHovered] = vec(theme, Slot::warning);
  c[ImGuiCol_TableHeaderBg] = vec(theme, Slot::inset_bg);
  c[ImGuiCol_TableBorderStrong] = vec(theme, Slot::border);
  c[ImGuiCol_TableBorderLight] = vec(theme, Slot::separator);
  c[ImGuiCol_TableRowBg] = clear;
  c[ImGuiCol_TableRowBgAlt] = vec(theme, Slot::surface_dark);
  c[ImGuiCol_TextLink] = vec(theme, Slot::link);
  c[ImGuiCol_TextSelectedBg] = vec(theme, Slot::selection_bg);
  c[ImGuiCol_TreeLines] = vec(theme, Slot::separator);
  c[ImGuiCol_DragDropTarget] = vec(theme, Slot::accent);
  c[ImGuiCol_DragDropTargetBg] = vec(theme, Slot::selected_row_bg);
  c[ImGuiCol_UnsavedMarker] = vec(theme, Slot::text_strong);
  c[ImGuiCol_NavCursor] = vec(theme, Slot::accent);
  c[ImGuiCol_NavWindowingHighlight] = vec(theme, Slot::accent);
  c[ImGuiCol_NavWindowingDimBg] = vec(theme, Slot::modal_scrim);
  c[ImGuiCol_ModalWindowDimBg] = vec(theme, Slot::modal_scrim);
}

void install(const Theme& theme) {
  install(ImGui::GetStyle(), theme);
}

}  // namespace vem::ui::shell
