#pragma once

// Records list their keys once. Beside the type, a function found by
// argument-dependent lookup names each key with its member, for the record and
// for the const record alike:
//
//   template <json::RecordOf<ExternalAgentSettings> Self, typename Visit>
//   void fields(Self& self, Visit&& visit) {
//     visit("enabled", self.enabled);
//     visit("port", self.port, json::Key::Required);
//     visit("note", self.note, json::Key::OmitEmpty);
//   }
//
// and read_json / to_json forward to read_fields / write_fields. Reading starts
// from the defaults the record already holds, so a missing key keeps its default
// unless it is required; writing puts the keys in the listed order.

#include <concepts>
#include <cstdint>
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

// How a key is read and written.
enum class Key : std::uint8_t {
  Lenient,    // read when present; always written
  Required,   // a missing key fails the read ("missing field `key`"); always written
  OmitEmpty,  // read when present; written only when set (optionals, flags) or not empty
  // For an OtherKeys member listed last, whose key text is not used: every key
  // no other entry names, kept when read and written back after the others.
  Others,
};

namespace detail {

template <typename T>
bool is_empty_member(const T& member) {
  if constexpr (IsOptional<T>::value) {
    return !member.has_value();
  } else if constexpr (std::same_as<T, bool>) {
    return !member;
  } else if constexpr (requires { member.empty(); }) {
    return member.empty();
  } else {
    return false;
  }
}

}  // namespace detail

template <typename T>
Status read_fields(const Node& node, T& out, std::string_view name) {
  Record record(node, name);
  fields(out, [&record](std::string_view key, auto& member, Key rule = Key::Lenient) {
    if constexpr (std::same_as<std::remove_cvref_t<decltype(member)>, OtherKeys>) {
      if (rule == Key::Others) {
        record.others(member);
        return;
      }
    }
    if (rule == Key::Required) {
      record.required(key, member);
    } else {
      record.field(key, member);
    }
  });
  return record.finish();
}

template <typename T>
Value write_fields(const T& value) {
  Object object;
  fields(value, [&object](std::string_view key, const auto& member, Key rule = Key::Lenient) {
    if constexpr (std::same_as<std::remove_cvref_t<decltype(member)>, OtherKeys>) {
      if (rule == Key::Others) {
        for (const auto& [other, other_value] : member)
          object.add(other, other_value);
        return;
      }
    }
    if (rule == Key::OmitEmpty && detail::is_empty_member(member)) return;
    object.add(std::string(key), member);
  });
  return Value(std::move(object));
}

}  // namespace vem::core::json
