#pragma once

// UTF-16 in either byte order, strict: an odd byte count or an unpaired
// surrogate fails at its byte offset.

#include <expected>
#include <string>
#include <string_view>

#include "core/encoding/text_encoding.h"

namespace vem::core::encoding {

enum class ByteOrder { Little, Big };

std::expected<std::string, DecodeError> decode_utf16(std::string_view bytes, ByteOrder order);

// Never fails: every scalar value has a UTF-16 form.
std::string encode_utf16(std::string_view text, ByteOrder order);

}  // namespace vem::core::encoding
