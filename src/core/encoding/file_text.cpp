#include "core/encoding/file_text.h"

#include <utility>

#include "core/encoding/single_byte.h"
#include "core/unicode/utf8.h"

namespace vem::core::encoding {
namespace {

// The UTF-8 mark is looked for first: its first byte cannot begin a UTF-16 mark.
std::optional<TextEncoding> find_bom(std::string_view bytes) {
  for (const TextEncoding encoding :
       {TextEncoding::Utf8, TextEncoding::Utf16Le, TextEncoding::Utf16Be}) {
    if (bytes.starts_with(encoding.bom())) return encoding;
  }
  return std::nullopt;
}

std::expected<DecodedText, DecodeError> decode_as(std::string_view bytes, TextEncoding encoding,
                                                  bool bom) {
  auto text = encoding.decode(bytes);
  if (!text) return std::unexpected(text.error());
  return DecodedText{std::move(*text), bom, false, encoding};
}

}  // namespace

std::expected<DecodedText, DecodeError> decode_file(std::string_view bytes,
                                                    std::optional<TextEncoding> requested) {
  const std::optional<TextEncoding> marked = find_bom(bytes);
  if (requested) {
    if (marked == requested) return decode_as(bytes.substr(marked->bom().size()), *marked, true);
    return decode_as(bytes, *requested, false);
  }
  if (marked) return decode_as(bytes.substr(marked->bom().size()), *marked, true);
  if (unicode::is_valid_utf8(bytes))
    return DecodedText{std::string(bytes), false, false, TextEncoding::Utf8};
  return DecodedText{decode_windows_1252(bytes), false, true, TextEncoding::Windows1252};
}

std::expected<std::string, EncodeError> encode_file(std::string_view text, TextEncoding encoding,
                                                    bool write_bom) {
  auto bytes = encoding.encode(text);
  if (!bytes || !write_bom || encoding.bom().empty()) return bytes;
  std::string marked;
  marked.reserve(encoding.bom().size() + bytes->size());
  marked.append(encoding.bom());
  marked.append(*bytes);
  return marked;
}

}  // namespace vem::core::encoding
