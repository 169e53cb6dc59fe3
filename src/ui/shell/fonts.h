#pragma once

// The fonts a window installs in its ImGui context: the five built-in fonts,
// the families the user named (loaded by the host off the UI thread) and the
// fallback faces, arranged as the font families that views name. A family is
// an ordered list of font data; ImGui 1.92's dynamic atlas takes a glyph from
// the first source of the family that has it, and rasterizes glyphs on first
// use at whatever size a view asks for.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "imgui.h"
#include "ui/shell/family_fonts.h"
#include "workbench/session/fonts.h"

namespace vem::ui::shell {

using workbench::session::FontFace;
using workbench::session::FontFamilyData;

// The names the built-in font data are registered under.
inline constexpr std::string_view kInter = "Inter";
inline constexpr std::string_view kInterMedium = "Inter-Medium";
inline constexpr std::string_view kJetBrainsMono = "JetBrainsMono";
inline constexpr std::string_view kJetBrainsMonoBold = "JetBrainsMono-Bold";
inline constexpr std::string_view kJetBrainsMonoItalic = "JetBrainsMono-Italic";
// The family ImGui draws with by default.
inline constexpr std::string_view kProportional = "proportional";
// The name of the face loaded for text that no installed font can draw.
inline constexpr std::string_view kFallbackLarge = "fallback-large";

// The bytes of the five built-in fonts (static, shared by every window).
struct BuiltinFonts {
  std::span<const unsigned char> inter;
  std::span<const unsigned char> inter_medium;
  std::span<const unsigned char> mono;
  std::span<const unsigned char> mono_bold;
  std::span<const unsigned char> mono_italic;
};

// One named font data entry: a whole font file and the face's index in it.
struct FontData {
  std::string name;
  std::shared_ptr<const std::vector<unsigned char>> owned;  // none: static bytes
  std::span<const unsigned char> bytes;
  std::uint32_t index = 0;
};

// Which user faces are loaded, for the family table.
struct LoadedFaces {
  bool editor = false;
  bool terminal = false;
  bool terminal_bold = false;
  bool terminal_italic = false;
};

// One family: its name and its font data names in order.
struct FamilyList {
  std::string family;
  std::vector<std::string> fonts;

  friend bool operator==(const FamilyList&, const FamilyList&) = default;
};

// The families in install order (proportional, "ui-medium", monospace,
// "mono-bold", "mono-italic", "editor", "terminal", "terminal-bold",
// "terminal-italic"), every fallback appended to each, no name twice in one.
std::vector<FamilyList> family_lists(const LoadedFaces& loaded,
                                     const std::vector<std::string>& fallbacks);

class Fonts {
 public:
  // The fallbacks the host found at start (name and bytes each).
  Fonts(BuiltinFonts builtin, std::vector<FontData> fallbacks);

  // Appends a face for undrawable text as "fallback-large".
  void set_large(const FontFace& face);

  // Replaces the atlas's fonts by every family of the table, built from the
  // built-in fonts, the loaded families (either may be none) and the
  // fallbacks; ImGui's default font becomes the proportional family. A font
  // file ImGui cannot read is left out of its families. Call between frames.
  void install(ImFontAtlas* atlas, const FontFamilyData* editor, const FontFamilyData* terminal);

  // What the root view does each frame with its window's FontState: at the
  // first call, and whenever the state's change counter moved, a face for
  // undrawable text waiting in the state is taken out and appended
  // (set_large), and the fonts are installed again. True when they were.
  bool follow(workbench::session::FontState& state, ImFontAtlas* atlas);

  // The installed families, for set_current_families.
  const FamilyFonts& families() const { return families_; }
  const std::vector<FontData>& fallbacks() const { return fallbacks_; }

 private:
  std::vector<FontData> builtin_;
  std::vector<FontData> fallbacks_;
  // The loaded faces of the last install, kept alive while the atlas reads them.
  std::vector<FontData> loaded_;
  FamilyFonts families_;
  std::optional<std::uint64_t> installed_changes_;
};

}  // namespace vem::ui::shell
