#pragma once

// A check of a JPEG's Huffman tables before the decoding library reads them.
// The library builds each table into room for 256 codes without checking
// the counts the file declares, so a damaged table would write past it; such
// a file is refused here instead.

#include <cstdint>
#include <span>

namespace vem::core::image {

// False when a table of any DHT segment declares more than 256 codes. Reads
// past the data count as zero bytes, as the library reads them.
bool jpeg_tables_fit(std::span<const std::uint8_t> file);

}  // namespace vem::core::image
