#pragma once

// The five encodings a document can be stored in. Text is always UTF-8 in
// memory; bytes are the file's content. Both directions are strict: decoding
// never substitutes a replacement character, encoding never drops or
// approximates a character.

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace vem::core::encoding {

struct DecodeError;
struct EncodeError;

class TextEncoding {
 public:
  // In picker order.
  enum Value : std::uint8_t { Utf8, Utf16Le, Utf16Be, Windows1252, Iso8859_1 };

  constexpr TextEncoding(Value value) : value_(value) {}  // NOLINT: implicit on purpose
  constexpr operator Value() const { return value_; }     // NOLINT: lets switch and == work

  static constexpr std::array<TextEncoding, 5> all() {
    return {Utf8, Utf16Le, Utf16Be, Windows1252, Iso8859_1};
  }

  // Only the exact labels ("UTF-8", "UTF-16 LE", "UTF-16 BE", "Windows-1252",
  // "ISO-8859-1") are accepted, case included.
  static std::optional<TextEncoding> from_label(std::string_view label);

  // The one text form of the encoding: pickers, status bar and error texts use it.
  std::string_view label() const;

  // The byte-order mark of the encoding; empty for the single-byte ones.
  std::string_view bom() const;

  // Strict decoding of the whole content; a byte-order mark is plain content here.
  std::expected<std::string, DecodeError> decode(std::string_view bytes) const;

  // Strict encoding of UTF-8 text, without a byte-order mark. The first
  // character (in text order) the encoding cannot store fails the whole text.
  // Text that is not valid UTF-8 is read with U+FFFD in place of each
  // ill-formed sequence, except by UTF-8 itself, which keeps the bytes.
  std::expected<std::string, EncodeError> encode(std::string_view text) const;

 private:
  Value value_;
};

// Where decoding stopped, counted in the bytes given to the decoder.
struct DecodeError {
  std::size_t offset = 0;

  friend bool operator==(const DecodeError&, const DecodeError&) = default;
};

// A character the encoding has no bytes for.
struct EncodeError {
  char32_t character = 0;
  TextEncoding encoding = TextEncoding::Utf8;

  friend bool operator==(const EncodeError&, const EncodeError&) = default;
};

}  // namespace vem::core::encoding
