#pragma once

// The repeat count of a GIF animation: the NETSCAPE2.0 (or ANIMEXTS1.0)
// application extension, read by hand by walking the file's blocks with every
// length checked against the data.

#include <cstdint>
#include <optional>
#include <span>

namespace vem::core::image {

// The count the file gives; 0 means forever. None when the file gives none or
// its blocks are damaged before the extension.
std::optional<std::uint16_t> gif_loop_count(std::span<const std::uint8_t> file);

}  // namespace vem::core::image
