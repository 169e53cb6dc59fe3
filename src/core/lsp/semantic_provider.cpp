#include "core/lsp/semantic_provider.h"

#include "core/lsp/types/json_access.h"

namespace vem::core::lsp::semantic {
namespace {

std::optional<std::vector<std::string>> strings(const json::Array* array) {
  if (array == nullptr) return std::nullopt;
  std::vector<std::string> out;
  out.reserve(array->size());
  for (const auto& element : *array) {
    const auto* text = element.if_string();
    if (text == nullptr) return std::nullopt;
    out.push_back(*text);
  }
  return out;
}

}  // namespace

std::optional<Provider> Provider::from_options(const json::Value& options) {
  using types::member;
  if (options.if_object() == nullptr) return std::nullopt;
  const auto* legend = member(options, "legend");
  if (legend == nullptr || legend->if_object() == nullptr) return std::nullopt;
  auto token_types = strings(types::array_at(*legend, "tokenTypes"));
  if (!token_types) return std::nullopt;
  auto token_modifiers = strings(types::array_at(*legend, "tokenModifiers"));
  Provider out;
  out.token_types = std::move(*token_types);
  if (token_modifiers) out.token_modifiers = std::move(*token_modifiers);
  if (out.token_types.empty() || out.token_types.size() > kMaxTokenTypes ||
      out.token_modifiers.size() > kMaxTokenModifiers)
    return std::nullopt;
  if (const auto* full = member(options, "full")) {
    if (const bool* flag = full->if_bool()) {
      out.full = *flag;
    } else if (full->if_object() != nullptr) {
      out.full = true;
      out.delta = types::bool_at(*full, "delta");
    }
  }
  if (const auto* range = member(options, "range")) {
    if (const bool* flag = range->if_bool()) {
      out.range = *flag;
    } else if (range->if_object() != nullptr) {
      out.range = true;
    }
  }
  if (!out.full && !out.range) return std::nullopt;
  return out;
}

}  // namespace vem::core::lsp::semantic
