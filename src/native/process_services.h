#pragma once

// Services the start-up builds before the event loop runs: the window icon
// and the fallback fonts the GUI appends after its built-in fonts.

#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "native/gl/window_gl.h"

namespace vem::native {

// Decodes a PNG into RGBA: RGB gains an opaque alpha; other colour types fail
// with "unsupported icon colour type {type}".
std::expected<gl::Icon, std::string> decode_icon(std::span<const unsigned char> png);

// A font appended after the GUI's built-in fonts: its name and the file's bytes.
struct FallbackFont {
  std::string name;
  std::shared_ptr<const std::vector<unsigned char>> bytes;
};

// At most one font per kind ("symbols", then "symbols2"), each the first
// candidate file that can be read whole; logs "fallback font" for each.
std::vector<FallbackFont> find_fallback_fonts();

}  // namespace vem::native
