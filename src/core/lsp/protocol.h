#pragma once

// The base protocol of a language server's standard streams: a message is a
// header of CR LF terminated lines, a blank line and a body of exactly the
// announced number of bytes of JSON. FrameReader cuts a byte stream into
// messages without doing any input or output itself; encode gives the bytes
// of one outgoing message.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/error/core_error.h"
#include "core/json/value.h"

namespace vem::core::lsp::protocol {

// Bytes buffered without a header terminator before the header is refused.
inline constexpr std::size_t kMaxHeaderBytes = 8192;
// The largest body length a header may announce.
inline constexpr std::uint64_t kMaxBodyBytes = 64ull << 20;

// Why the stream stopped making sense. Its text is what the connection logs
// and reports as the reason it stopped the server.
class FrameError {
 public:
  struct Header {
    std::string text;
  };
  struct TooLarge {
    std::uint64_t length = 0;
  };
  struct NotJson {
    std::string text;
  };
  using Variant = std::variant<Header, TooLarge, NotJson>;

  template <typename V>
  requires std::is_constructible_v<Variant, V&&> FrameError(V&& value)
      : value_(std::forward<V>(value)) {}  // NOLINT: implicit on purpose

  template <typename V>
  bool is() const {
    return std::holds_alternative<V>(value_);
  }
  std::string to_string() const;

 private:
  Variant value_;
};

class FrameReader {
 public:
  void append(std::string_view bytes);
  // One whole message when the buffer holds one, nothing when more bytes are
  // needed. A Header or TooLarge error leaves the reader as it was; a NotJson
  // error comes after its body was consumed. The owner stops reading after
  // any error.
  std::expected<std::optional<json::Value>, FrameError> next_message();
  // Bytes received and not consumed yet.
  std::size_t buffered() const { return buffer_.size() - head_; }

 private:
  std::optional<std::uint64_t> pending_;
  std::string buffer_;
  std::size_t head_ = 0;  // consumed bytes at the front of buffer_
};

// The value with the members of every object in ascending byte order of their
// keys: the order in which the client writes every message.
json::Value sorted_keys(const json::Value& value);

// The framed bytes of one message: "Content-Length: N\r\n\r\n" and the compact
// JSON text with keys in byte order. Fails only for text that is not UTF-8.
Result<std::string> encode(const json::Value& value);

}  // namespace vem::core::lsp::protocol
