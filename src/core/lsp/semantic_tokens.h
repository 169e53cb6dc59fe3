#pragma once

// Semantic-token answers: the number arrays of whole-document and delta
// answers, applying a delta to the previous array, and decoding an array into
// absolute tokens checked against the server's legend. Pure functions; every
// failure is a TokenError and leaves the inputs untouched.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/json/value.h"
#include "core/lsp/semantic_provider.h"

namespace vem::core::lsp::semantic {

inline constexpr std::uint64_t kMaxNumbers = 5'000'000;
inline constexpr std::uint64_t kMaxTokens = kMaxNumbers / 5;

struct Token {
  std::uint32_t line = 0;
  std::uint32_t start = 0;   // in the server's position unit
  std::uint32_t length = 0;  // in the same unit
  std::uint32_t token_type = 0;
  std::uint32_t modifiers = 0;
  friend bool operator==(const Token&, const Token&) = default;
};

struct DeltaEdit {
  std::uint64_t start = 0;
  std::uint64_t delete_count = 0;
  std::vector<std::uint32_t> data;
  friend bool operator==(const DeltaEdit&, const DeltaEdit&) = default;
};

namespace answer_kind {
struct Full {
  std::optional<std::string> result_id;
  std::vector<std::uint32_t> data;
};
struct Delta {
  std::optional<std::string> result_id;
  std::vector<DeltaEdit> edits;
};
struct Nothing {};
}  // namespace answer_kind

using TokenAnswer = std::variant<answer_kind::Full, answer_kind::Delta, answer_kind::Nothing>;

class TokenError {
 public:
  struct Malformed {
    std::string text;
  };
  struct TooMany {
    std::uint64_t count = 0;
  };
  struct BadDelta {
    std::string text;
  };
  using Variant = std::variant<Malformed, TooMany, BadDelta>;

  template <typename V>
  requires std::is_constructible_v<Variant, V&&> TokenError(V&& value)
      : value_(std::forward<V>(value)) {}  // NOLINT: implicit on purpose

  template <typename V>
  bool is() const {
    return std::holds_alternative<V>(value_);
  }
  std::string to_string() const;

 private:
  Variant value_;
};

template <typename T>
using TokenResult = std::expected<T, TokenError>;

TokenResult<std::vector<std::uint32_t>> numbers(const json::Value& data);
TokenResult<TokenAnswer> answer(const json::Value& result);
TokenResult<std::vector<std::uint32_t>> apply_delta(const std::vector<std::uint32_t>& previous,
                                                    const std::vector<DeltaEdit>& edits);
TokenResult<std::vector<Token>> decode(const std::vector<std::uint32_t>& data,
                                       const Provider& provider);

}  // namespace vem::core::lsp::semantic
