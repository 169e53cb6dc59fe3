#pragma once

// Records whose keys are all read leniently and all written, in one order, list
// their keys once. Beside the type, a function found by argument-dependent lookup
// names each key with its member, for the record and for the const record alike:
//
//   template <json::RecordOf<ExternalAgentSettings> Self, typename Visit>
//   void fields(Self& self, Visit&& visit) {
//     visit("enabled", self.enabled);
//     visit("port", self.port);
//   }
//
// and read_json / to_json forward to read_fields / write_fields. Reading starts
// from the defaults the record already holds, so a missing key keeps its default;
// writing puts every key in the listed order.

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/error/core_error.h"
#include "core/json/read.h"
#include "core/json/value.h"

namespace vem::core::json {

// Self is T or const T: the first parameter of a record's fields().
template <typename Self, typename T>
concept RecordOf = std::same_as<std::remove_const_t<Self>, T>;

template <typename T>
Status read_fields(const Node& node, T& out, std::string_view name) {
  Record record(node, name);
  fields(out, [&record](std::string_view key, auto& member) { record.field(key, member); });
  return record.finish();
}

template <typename T>
Value write_fields(const T& value) {
  Object object;
  fields(value, [&object](std::string_view key, const auto& member) {
    object.add(std::string(key), member);
  });
  return Value(std::move(object));
}

}  // namespace vem::core::json
