#pragma once

// Lenient member access for the readers of server messages: a member of the
// wrong type counts as absent.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/value.h"

namespace vem::core::lsp::types {

// The member of an object, or null when the value is no object or lacks it.
inline const json::Value* member(const json::Value& value, std::string_view key) {
  const auto* object = value.if_object();
  return object == nullptr ? nullptr : object->find(key);
}

inline const std::string* string_at(const json::Value& value, std::string_view key) {
  const auto* found = member(value, key);
  return found == nullptr ? nullptr : found->if_string();
}

inline const json::Object* object_at(const json::Value& value, std::string_view key) {
  const auto* found = member(value, key);
  return found == nullptr ? nullptr : found->if_object();
}

inline const json::Array* array_at(const json::Value& value, std::string_view key) {
  const auto* found = member(value, key);
  return found == nullptr ? nullptr : found->if_array();
}

// true only for the boolean true.
inline bool bool_at(const json::Value& value, std::string_view key) {
  const auto* found = member(value, key);
  const bool* flag = found == nullptr ? nullptr : found->if_bool();
  return flag != nullptr && *flag;
}

}  // namespace vem::core::lsp::types
