#pragma once

// Records whose keys are all read leniently and all written, in one order, list
// their keys once. Beside the type, a function found by argument-dependent lookup
// names each key with its member:
//
//   template <typename Self, typename Visit>
//   void fields(Self& self, Visit&& visit) {
//     visit("enabled", self.enabled);
//     visit("port", self.port);
//   }
//
// and read_json / to_json forward to read_fields / write_fields. Reading starts
// from the defaults the record already holds, so a missing key keeps its default;
// writing puts every key in the listed order.

#include <string>
#include <string_view>

#include "core/error/core_error.h"
#include "core/json/read.h"
#include "core/json/value.h"

namespace vem::core::json {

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
