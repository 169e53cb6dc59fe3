#pragma once

// A JSON document as a tree of values, and the conversion of C++ values into it.
//
// Objects come in two orders. An object parsed from text holds its members sorted
// by key (byte order), one member per key: a key given twice keeps its later value
// and is remembered as repeated, so that a record reader can refuse it while a map
// whose keys are data simply takes the later value. An object built in code keeps
// the order in which members were added, and that is the order it is written in:
// records list their keys in their own order, maps come out sorted because they are
// added from a std::map.

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace vem::core::json {

class Value;
struct Member;
using Array = std::vector<Value>;

enum class Kind : std::uint8_t { Null, Boolean, Integer, Float, String, Array, Object };

class Object {
 public:
  using const_iterator = std::vector<Member>::const_iterator;

  Object() = default;

  // The object a parsed text describes, from its members in text order: sorted by
  // key, the later value of a repeated key kept and the key remembered as repeated.
  static Object from_text_order(std::vector<Member> members);

  // Appends a member. The keys of one object must be distinct.
  void add(std::string key, Value value);
  template <typename T>
  void add(std::string key, const T& value);

  // The value of a key, or null when the object has no such member.
  const Value* find(std::string_view key) const;
  // True when the text this object was parsed from gave the key more than once.
  bool repeated(std::string_view key) const;

  const_iterator begin() const;
  const_iterator end() const;
  std::size_t size() const;
  bool empty() const;

  // Same members in the same order; which keys were repeated does not count.
  friend bool operator==(const Object& a, const Object& b);

 private:
  std::vector<Member> members_;
  std::vector<std::string> repeated_;
  // Keys strictly ascending, so a lookup can search by halves.
  bool sorted_ = true;
};

class Value {
 public:
  Value() noexcept = default;  // null
  Value(std::nullptr_t) noexcept {}
  Value(bool value) : data_(value) {}
  template <std::integral I>
  requires(!std::same_as<I, bool>) Value(I value) {
    // Non-negative integers are always held unsigned, so that equal numbers compare
    // equal however they were made.
    if constexpr (std::is_signed_v<I>) {
      if (value < 0) {
        data_ = static_cast<std::int64_t>(value);
        return;
      }
    }
    data_ = static_cast<std::uint64_t>(value);
  }
  Value(double value) : data_(value) {}
  // Held as the double nearest to the shortest decimal that reads back as this
  // float, so that 0.3f is written as 0.3 and reads back as 0.3f.
  Value(float value);
  Value(std::string value) : data_(std::move(value)) {}
  Value(std::string_view value) : data_(std::string(value)) {}
  Value(const char* value) : data_(std::string(value)) {}
  Value(Array value);
  Value(Object value);

  Kind kind() const;
  bool is_null() const { return std::holds_alternative<std::monostate>(data_); }

  // Each accessor gives nothing when the value is of another kind.
  const bool* if_bool() const { return std::get_if<bool>(&data_); }
  // An integer within the range of the result type (not a float, even if whole).
  std::optional<std::int64_t> if_int64() const;
  std::optional<std::uint64_t> if_uint64() const;
  // True for an integer below zero.
  bool is_negative_integer() const { return std::holds_alternative<std::int64_t>(data_); }
  const double* if_float() const { return std::get_if<double>(&data_); }
  const std::string* if_string() const { return std::get_if<std::string>(&data_); }
  const Array* if_array() const { return std::get_if<Array>(&data_); }
  Array* if_array() { return std::get_if<Array>(&data_); }
  const Object* if_object() const { return std::get_if<Object>(&data_); }
  Object* if_object() { return std::get_if<Object>(&data_); }

  friend bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

 private:
  std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, Array,
               Object>
      data_;
};

struct Member {
  std::string key;
  Value value;
  friend bool operator==(const Member&, const Member&) = default;
};

// The keys of an object that its record does not know, kept to be written back.
using OtherKeys = std::map<std::string, Value, std::less<>>;

// One name of an enumeration as it is written in files.
template <typename E>
struct EnumName {
  E value;
  std::string_view name;
};

// The written name of an enumeration value; null for a value missing from the table.
template <typename E>
Value enum_value(E value, std::type_identity_t<std::span<const EnumName<E>>> names) {
  for (const auto& entry : names) {
    if (entry.value == value) return Value(entry.name);
  }
  return Value();
}

namespace detail {
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
// Only maps ordered by std::string's own comparison: that is byte order.
template <typename T>
struct IsTextMap : std::false_type {};
template <typename T, typename A>
struct IsTextMap<std::map<std::string, T, std::less<std::string>, A>> : std::true_type {};
template <typename T, typename A>
struct IsTextMap<std::map<std::string, T, std::less<>, A>> : std::true_type {};
}  // namespace detail

// The JSON value of a C++ value: flags, numbers, texts, Value itself, optionals
// (none is null), vectors (arrays), std::map with text keys (objects in byte order
// of the keys), and every type T for which `Value to_json(const T&)` is found by
// argument-dependent lookup — the records and enumerations of the modules.
template <typename T>
Value to_value(const T& value) {
  if constexpr (std::is_constructible_v<Value, const T&>) {
    return Value(value);
  } else if constexpr (detail::IsOptional<T>::value) {
    return value ? to_value(*value) : Value();
  } else if constexpr (detail::IsVector<T>::value) {
    Array array;
    array.reserve(value.size());
    for (const auto& element : value)
      array.push_back(to_value(element));
    return Value(std::move(array));
  } else if constexpr (detail::IsTextMap<T>::value) {
    Object object;
    for (const auto& [key, element] : value)
      object.add(key, to_value(element));
    return Value(std::move(object));
  } else {
    return to_json(value);
  }
}

template <typename T>
void Object::add(std::string key, const T& value) {
  add(std::move(key), to_value(value));
}

// Adds the member only when the optional holds a value: for keys that a record
// leaves out when they are not set (where Object::add would write null).
template <typename T>
void add_if_present(Object& object, std::string key, const std::optional<T>& value) {
  if (value) object.add(std::move(key), *value);
}

}  // namespace vem::core::json
