#pragma once

// The ImGui fonts of the font families that views name ("ui-medium",
// "editor", "terminal", ...), per thread like the current theme: the root view
// makes its window's set current at the start of each frame.

#include <map>
#include <string>
#include <string_view>

#include "imgui.h"

namespace vem::ui::shell {

// The family names views use besides ImGui's own default (proportional) font.
inline constexpr std::string_view kUiMedium = "ui-medium";
inline constexpr std::string_view kMonospace = "monospace";
inline constexpr std::string_view kMonoBold = "mono-bold";
inline constexpr std::string_view kMonoItalic = "mono-italic";
inline constexpr std::string_view kEditorFamily = "editor";
inline constexpr std::string_view kTerminalFamily = "terminal";
inline constexpr std::string_view kTerminalBold = "terminal-bold";
inline constexpr std::string_view kTerminalItalic = "terminal-italic";

using FamilyFonts = std::map<std::string, ImFont*, std::less<>>;

// The set every view of this thread draws with; none until set.
void set_current_families(const FamilyFonts* families);
// The family's font in the current set, else ImGui's current font (so views
// draw before the fonts are installed and in tests without them).
ImFont* family_font(std::string_view family);

}  // namespace vem::ui::shell
