#pragma once

// Typed reading of a JSON tree: lenient by key, strict by value.
//
// A record's module writes one function per record, found by argument-dependent
// lookup:
//
//   Status read_json(const json::Node& node, ClaudeIdeSettings& out) {
//     json::Record record(node, "ClaudeIdeSettings");
//     record.field("enabled", out.enabled).field("maxResponseKib", out.max_response_kib);
//     return record.finish();
//   }
//
// `out` arrives holding the defaults, so a missing key keeps its default. A key the
// record does not ask for is skipped. A value of the wrong JSON type, a number out
// of range, null for a field that is not optional, or a field key given twice makes
// the read fail; the error text names where ("claudeIde.maxResponseKib: ...").

#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/error/core_error.h"
#include "core/json/parse.h"
#include "core/json/value.h"

namespace vem::core::json {

// A value together with where it sits in the document, for error texts. A Node
// refers to its parent: children live only as long as the call they are made for.
class Node {
 public:
  explicit Node(const Value& value) : value_(&value) {}

  const Value& value() const { return *value_; }
  Node member(std::string_view key, const Value& value) const;
  Node element(std::size_t index, const Value& value) const;

  // "claudeIde.maxResponseKib", "tabs[3].path"; empty at the top.
  std::string path() const;
  // CoreError::Other with the path, a colon and the message (the message alone at the top).
  CoreError error(std::string_view message) const;
  // "invalid type: <what the value is>, expected <expected>".
  CoreError type_error(std::string_view expected) const;

 private:
  const Value* value_;
  const Node* parent_ = nullptr;
  std::string_view key_;
  std::size_t index_ = 0;
  bool is_element_ = false;
};

template <typename T>
Status read_value(const Node& node, T& out);

// Reads one JSON object as a record.
class Record {
 public:
  // `name` is the record's type name; a value that is not an object fails with
  // "invalid type: ..., expected struct <name>".
  Record(const Node& node, std::string_view name);

  // Reads the key into `out` when present; a missing key leaves `out` as it is.
  template <typename T>
  Record& field(std::string_view key, T& out) {
    if (const Value* value = lookup(key)) keep(read_value(node_.member(key, *value), out));
    return *this;
  }

  // As field, but a missing key fails with "missing field `key`".
  template <typename T>
  Record& required(std::string_view key, T& out) {
    if (const Value* value = lookup(key)) {
      keep(read_value(node_.member(key, *value), out));
    } else {
      missing(key);
    }
    return *this;
  }

  // Puts every member whose key no field() or required() asked for into `out`, the
  // later value of a repeated key. Call it after the fields, for records that keep the
  // keys they do not know and write them back.
  Record& others(OtherKeys& out);

  // Success, or the first failure of the record and its fields.
  Status finish();

 private:
  const Value* lookup(std::string_view key);
  void keep(Status status);
  void missing(std::string_view key);

  Node node_;
  const Object* object_ = nullptr;
  std::optional<CoreError> error_;
  std::vector<std::string_view> known_;
};

// An enumeration written by name; any other text, or any other type, fails.
template <typename E>
Status read_enum(const Node& node, E& out,
                 std::type_identity_t<std::span<const EnumName<E>>> names);

// Parses `text` strictly and reads it as T, starting from `initial` (the defaults).
template <typename T>
Result<T> read(std::string_view text, T initial = T{});

// ---------------------------------------------------------------------------------
// Implementation of the templates.

namespace detail {
Status read_bool(const Node& node, bool& out);
Status read_string(const Node& node, std::string& out);
Status read_double(const Node& node, double& out);
Status read_float(const Node& node, float& out);
Result<std::uint64_t> read_unsigned(const Node& node, std::uint64_t max, int bits);
Result<std::int64_t> read_signed(const Node& node, std::int64_t min, std::int64_t max, int bits);
const Array* expect_array(const Node& node, Status& status);
const Object* expect_object(const Node& node, Status& status);
CoreError unknown_name(const Node& node, std::span<const std::string_view> names);
}  // namespace detail

// Reads flags, integers of every width (range checked), double, float, texts, Value
// (any JSON), optionals (null is none), vectors, maps with text keys (a key given
// twice keeps its later value), and every T with `Status read_json(const Node&, T&)`
// found by argument-dependent lookup.
template <typename T>
Status read_value(const Node& node, T& out) {
  if constexpr (std::same_as<T, bool>) {
    return detail::read_bool(node, out);
  } else if constexpr (std::integral<T>) {
    constexpr int kBits = std::numeric_limits<T>::digits + (std::is_signed_v<T> ? 1 : 0);
    if constexpr (std::is_unsigned_v<T>) {
      auto number = detail::read_unsigned(node, std::numeric_limits<T>::max(), kBits);
      if (!number) return fail(std::move(number.error()));
      out = static_cast<T>(*number);
    } else {
      auto number = detail::read_signed(node, std::numeric_limits<T>::min(),
                                        std::numeric_limits<T>::max(), kBits);
      if (!number) return fail(std::move(number.error()));
      out = static_cast<T>(*number);
    }
    return {};
  } else if constexpr (std::same_as<T, double>) {
    return detail::read_double(node, out);
  } else if constexpr (std::same_as<T, float>) {
    return detail::read_float(node, out);
  } else if constexpr (std::same_as<T, std::string>) {
    return detail::read_string(node, out);
  } else if constexpr (std::same_as<T, Value>) {
    out = node.value();
    return {};
  } else if constexpr (detail::IsOptional<T>::value) {
    if (node.value().is_null()) {
      out.reset();
      return {};
    }
    typename T::value_type inner{};
    if (Status status = read_value(node, inner); !status) return status;
    out = std::move(inner);
    return {};
  } else if constexpr (detail::IsVector<T>::value) {
    Status status;
    const Array* array = detail::expect_array(node, status);
    if (!array) return status;
    T result;
    result.reserve(array->size());
    for (std::size_t i = 0; i < array->size(); ++i) {
      typename T::value_type element{};
      status = read_value(node.element(i, (*array)[i]), element);
      if (!status) return status;
      result.push_back(std::move(element));
    }
    out = std::move(result);
    return {};
  } else if constexpr (detail::IsTextMap<T>::value) {
    Status status;
    const Object* object = detail::expect_object(node, status);
    if (!object) return status;
    T result;
    for (const Member& member : *object) {
      typename T::mapped_type element{};
      status = read_value(node.member(member.key, member.value), element);
      if (!status) return status;
      result.emplace_hint(result.end(), member.key, std::move(element));
    }
    out = std::move(result);
    return {};
  } else {
    return read_json(node, out);
  }
}

template <typename E>
Status read_enum(const Node& node, E& out,
                 std::type_identity_t<std::span<const EnumName<E>>> names) {
  if (const std::string* text = node.value().if_string()) {
    for (const auto& entry : names) {
      if (entry.name == *text) {
        out = entry.value;
        return {};
      }
    }
  }
  std::vector<std::string_view> all;
  for (const auto& entry : names)
    all.push_back(entry.name);
  return fail(detail::unknown_name(node, all));
}

template <typename T>
Result<T> read(std::string_view text, T initial) {
  Result<Value> document = parse(text);
  if (!document) return fail(std::move(document.error()));
  if (Status status = read_value(Node(*document), initial); !status) {
    return fail(std::move(status.error()));
  }
  return initial;
}

}  // namespace vem::core::json
