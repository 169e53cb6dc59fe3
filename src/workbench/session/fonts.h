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

// The bytes of one font face.
struct FontFace {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// The faces of one family (regular and its variants).
struct FontFamilyData {
  std::string family;
  std::vector<FontFace> faces;
};

// What a window holds of its fonts: per role the family data (none: the
// built-in font), the fallback face, and a counter that tells the shell to
// install them again.
struct FontState {
  std::shared_ptr<const FontFamilyData> editor;
  std::shared_ptr<const FontFamilyData> terminal;
  std::optional<FontFace> fallback;
  bool fallback_done = false;
  std::uint64_t changes = 0;

  void set(FontRole role, std::unique_ptr<FontFamilyData> data) {
    std::shared_ptr<const FontFamilyData> held(std::move(data));
    (role == FontRole::Editor ? editor : terminal) = std::move(held);
    ++changes;
  }
};

}  // namespace vem::workbench::session
