#pragma once

// The unit in which a language server counts the column of a position. The
// client offers all three; the server picks one in its initialize answer, and
// UTF-16 code units are the protocol's default.

#include <cstdint>
#include <string_view>

namespace vem::core::lsp {

enum class PositionEncoding : std::uint8_t { Utf8 = 0, Utf16 = 1, Utf32 = 2 };

// "utf-8", "utf-16" or "utf-32".
std::string_view wire_name(PositionEncoding encoding);
// "Utf8", "Utf16" or "Utf32": the form logs show.
std::string_view debug_name(PositionEncoding encoding);
// Exactly "utf-8" or "utf-32" choose those; anything else is UTF-16.
PositionEncoding encoding_from_wire(std::string_view name);

// The length in the encoding's unit of the first `chars` characters of the
// line (the whole line when it is shorter), clamped to 32 bits.
std::uint32_t column(PositionEncoding encoding, std::string_view line, std::uint64_t chars);

// The column of a point measured every way, in the encoding's unit: the
// editor's edit log keeps all three so that one edit serves every server.
struct Columns {
  std::uint64_t bytes = 0;
  std::uint64_t utf16 = 0;
  std::uint64_t chars = 0;
};
std::uint64_t pick(PositionEncoding encoding, const Columns& columns);

}  // namespace vem::core::lsp
