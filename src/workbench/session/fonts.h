#pragma once

// The fonts a window asks the platform for. The window shell owns their
// installation; this layer keeps what arrived and a change counter.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vem::workbench::session {

enum class FontRole : std::uint8_t { Editor, Terminal };

// One loaded font face: the whole font file in a shared immutable buffer and
// the face's index within it (0 for a file of one face).
struct FontFace {
  std::shared_ptr<const std::vector<unsigned char>> bytes;
  std::uint32_t index = 0;
};

// A loaded family: the family name of the chosen regular face, that face, and
// its bold and italic faces when the system has them.
struct FontFamilyData {
  std::string name;
  FontFace regular;
  std::optional<FontFace> bold;
  std::optional<FontFace> italic;
};

// What a window holds of its fonts: per role the family data (none: the
// built-in font), the fallback face, and a counter that tells the shell to
// install them again.
struct FontState {
  std::shared_ptr<const FontFamilyData> editor;
  std::shared_ptr<const FontFamilyData> terminal;
  std::optional<FontFace> fallback;
  // The face for undrawable text: asked for at most once in a window's life,
  // when the shell first meets a character no installed font can draw.
  enum class Fallback : std::uint8_t { NotNeeded, Wanted, Requested, Answered };
  Fallback fallback_state = Fallback::NotNeeded;
  bool fallback_done = false;  // answered
  std::uint64_t changes = 0;

  // The shell found a character no installed font has; only the first time
  // counts.
  void want_fallback() {
    if (fallback_state == Fallback::NotNeeded) fallback_state = Fallback::Wanted;
  }

  // Stores the role's family; nothing given where nothing was held changes
  // nothing (the built-in font stays, and the shell installs nothing again).
  void set(FontRole role, std::unique_ptr<FontFamilyData> data) {
    std::shared_ptr<const FontFamilyData>& slot = role == FontRole::Editor ? editor : terminal;
    if (!slot && !data) return;
    slot = std::shared_ptr<const FontFamilyData>(std::move(data));
    ++changes;
  }
};

}  // namespace vem::workbench::session
