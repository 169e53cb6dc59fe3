#include "core/encoding/text_encoding.h"

#include <utility>

#include "core/encoding/single_byte.h"
#include "core/encoding/utf16.h"
#include "core/unicode/utf8.h"

namespace vem::core::encoding {

std::optional<TextEncoding> TextEncoding::from_label(std::string_view label) {
  for (const TextEncoding encoding : all()) {
    if (encoding.label() == label) return encoding;
  }
  return std::nullopt;
}

std::string_view TextEncoding::label() const {
  switch (value_) {
    case Utf8:
      return "UTF-8";
    case Utf16Le:
      return "UTF-16 LE";
    case Utf16Be:
      return "UTF-16 BE";
    case Windows1252:
      return "Windows-1252";
    case Iso8859_1:
      return "ISO-8859-1";
  }
  std::unreachable();
}

std::string_view TextEncoding::bom() const {
  switch (value_) {
    case Utf8:
      return "\xEF\xBB\xBF";
    case Utf16Le:
      return "\xFF\xFE";
    case Utf16Be:
      return "\xFE\xFF";
    case Windows1252:
    case Iso8859_1:
      return {};
  }
  std::unreachable();
}

std::expected<std::string, DecodeError> TextEncoding::decode(std::string_view bytes) const {
  switch (value_) {
    case Utf8: {
      const std::size_t valid = unicode::valid_utf8_prefix(bytes);
      if (valid != bytes.size()) return std::unexpected(DecodeError{valid});
      return std::string(bytes);
    }
    case Utf16Le:
      return decode_utf16(bytes, ByteOrder::Little);
    case Utf16Be:
      return decode_utf16(bytes, ByteOrder::Big);
    case Windows1252:
      return decode_windows_1252(bytes);
    case Iso8859_1:
      return decode_iso_8859_1(bytes);
  }
  std::unreachable();
}

std::expected<std::string, EncodeError> TextEncoding::encode(std::string_view text) const {
  switch (value_) {
    case Utf8:
      return std::string(text);
    case Utf16Le:
      return encode_utf16(text, ByteOrder::Little);
    case Utf16Be:
      return encode_utf16(text, ByteOrder::Big);
    case Windows1252:
    case Iso8859_1: {
      auto encoded = value_ == Windows1252 ? encode_windows_1252(text) : encode_iso_8859_1(text);
      if (!encoded) return std::unexpected(EncodeError{encoded.error(), *this});
      return std::move(*encoded);
    }
  }
  std::unreachable();
}

}  // namespace vem::core::encoding
