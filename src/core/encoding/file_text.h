#pragma once

// How a file's bytes become a document's text when it is opened, and how the
// text becomes bytes again when it is saved: byte-order marks, UTF-8 first,
// and Windows-1252 when unmarked bytes are not UTF-8.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/encoding/text_encoding.h"

namespace vem::core::encoding {

struct DecodedText {
  std::string text;  // without the byte-order mark
  bool bom = false;  // a mark of the chosen encoding began the bytes and was removed
  // Nothing was requested or marked, the bytes were not UTF-8, and
  // Windows-1252 was taken instead.
  bool fallback = false;
  TextEncoding encoding = TextEncoding::Utf8;
};

// Decodes a file's content. Without a requested encoding a byte-order mark
// chooses the encoding (and a failure after it is final), else the bytes are
// UTF-8 when they are valid UTF-8 and Windows-1252 otherwise. With a requested
// encoding only that encoding's own mark is removed; another's is content. The
// failure offset counts from after a removed mark.
std::expected<DecodedText, DecodeError> decode_file(std::string_view bytes,
                                                    std::optional<TextEncoding> requested);

// Encodes a document's text, with the encoding's byte-order mark in front
// when write_bom is set (the single-byte encodings have none).
std::expected<std::string, EncodeError> encode_file(std::string_view text, TextEncoding encoding,
                                                    bool write_bom);

}  // namespace vem::core::encoding
