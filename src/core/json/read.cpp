#include "core/json/read.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/json/number_text.h"

namespace vem::core::json {
namespace {

constexpr std::size_t kQuotedTextLimit = 40;

// At most kQuotedTextLimit bytes of a text, cut at a character boundary.
std::string_view shortened(std::string_view text) {
  if (text.size() <= kQuotedTextLimit) return text;
  std::size_t end = kQuotedTextLimit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  return text.substr(0, end);
}

// What a value is, for "invalid type: ..." texts.
std::string describe(const Value& value) {
  switch (value.kind()) {
    case Kind::Null:
      return "null";
    case Kind::Boolean:
      return fmt::format("boolean `{}`", *value.if_bool());
    case Kind::Integer:
      if (const auto negative = value.if_int64(); negative && *negative < 0) {
        return fmt::format("integer `{}`", *negative);
      }
      return fmt::format("integer `{}`", *value.if_uint64());
    case Kind::Float: {
      std::string text;
      const double number = *value.if_float();
      if (std::isfinite(number)) {
        append_float_text(text, number);
      } else {
        text = std::isnan(number) ? "NaN" : (number < 0 ? "-inf" : "inf");
      }
      return fmt::format("floating point `{}`", text);
    }
    case Kind::String: {
      const std::string& text = *value.if_string();
      const std::string_view shown = shortened(text);
      return fmt::format("string \"{}{}\"", shown, shown.size() < text.size() ? "..." : "");
    }
    case Kind::Array:
      return "array";
    case Kind::Object:
      return "object";
  }
  return "value";
}

std::string integer_name(bool is_signed, int bits) {
  return fmt::format("{} {}-bit integer", is_signed ? "a signed" : "an unsigned", bits);
}

}  // namespace

Node Node::member(std::string_view key, const Value& value) const {
  Node child(value);
  child.parent_ = this;
  child.key_ = key;
  return child;
}

Node Node::element(std::size_t index, const Value& value) const {
  Node child(value);
  child.parent_ = this;
  child.index_ = index;
  child.is_element_ = true;
  return child;
}

std::string Node::path() const {
  std::vector<const Node*> chain;
  for (const Node* node = this; node->parent_ != nullptr; node = node->parent_) {
    chain.push_back(node);
  }
  std::string text;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if ((*it)->is_element_) {
      text += fmt::format("[{}]", (*it)->index_);
    } else {
      if (!text.empty()) text += '.';
      text += (*it)->key_;
    }
  }
  return text;
}

CoreError Node::error(std::string_view message) const {
  std::string where = path();
  if (where.empty()) return CoreError::Other{std::string(message)};
  return CoreError::Other{fmt::format("{}: {}", where, message)};
}

CoreError Node::type_error(std::string_view expected) const {
  return error(fmt::format("invalid type: {}, expected {}", describe(*value_), expected));
}

Record::Record(const Node& node, std::string_view name) : node_(node) {
  object_ = node.value().if_object();
  if (object_ == nullptr) error_ = node.type_error(fmt::format("struct {}", name));
}

const Value* Record::lookup(std::string_view key) {
  known_.push_back(key);
  if (error_) return nullptr;
  if (object_->repeated(key)) {
    error_ = node_.error(fmt::format("duplicate field `{}`", key));
    return nullptr;
  }
  return object_->find(key);
}

void Record::keep(Status status) {
  if (!status && !error_) error_ = std::move(status.error());
}

void Record::missing(std::string_view key) {
  if (!error_) error_ = node_.error(fmt::format("missing field `{}`", key));
}

Record& Record::others(OtherKeys& out) {
  if (error_) return *this;
  OtherKeys result;
  for (const Member& member : *object_) {
    if (std::find(known_.begin(), known_.end(), member.key) == known_.end()) {
      result.emplace_hint(result.end(), member.key, member.value);
    }
  }
  out = std::move(result);
  return *this;
}

Status Record::finish() {
  if (error_) return fail(std::move(*error_));
  return {};
}

namespace detail {

Status read_bool(const Node& node, bool& out) {
  const bool* value = node.value().if_bool();
  if (value == nullptr) return fail(node.type_error("a boolean"));
  out = *value;
  return {};
}

Status read_string(const Node& node, std::string& out) {
  const std::string* value = node.value().if_string();
  if (value == nullptr) return fail(node.type_error("a string"));
  out = *value;
  return {};
}

Status read_double(const Node& node, double& out) {
  const Value& value = node.value();
  if (const double* number = value.if_float()) {
    out = *number;
  } else if (const auto negative = value.if_int64(); negative && *negative < 0) {
    out = static_cast<double>(*negative);
  } else if (const auto positive = value.if_uint64()) {
    out = static_cast<double>(*positive);
  } else {
    return fail(node.type_error("a number"));
  }
  return {};
}

Status read_float(const Node& node, float& out) {
  double wide = 0;
  if (Status status = read_double(node, wide); !status) {
    return fail(node.type_error("a 32-bit float"));
  }
  const auto narrow = static_cast<float>(wide);
  if (std::isfinite(wide) && !std::isfinite(narrow)) {
    return fail(node.error(
        fmt::format("invalid value: {}, expected a 32-bit float", describe(node.value()))));
  }
  out = narrow;
  return {};
}

Result<std::uint64_t> read_unsigned(const Node& node, std::uint64_t max, int bits) {
  const Value& value = node.value();
  const auto number = value.if_uint64();
  if (number && *number <= max) return *number;
  if (number || value.is_negative_integer()) {
    return fail(node.error(
        fmt::format("invalid value: {}, expected {}", describe(value), integer_name(false, bits))));
  }
  return fail(node.type_error(integer_name(false, bits)));
}

Result<std::int64_t> read_signed(const Node& node, std::int64_t min, std::int64_t max, int bits) {
  const Value& value = node.value();
  const auto number = value.if_int64();
  if (number && *number >= min && *number <= max) return *number;
  if (value.kind() == Kind::Integer) {
    return fail(node.error(
        fmt::format("invalid value: {}, expected {}", describe(value), integer_name(true, bits))));
  }
  return fail(node.type_error(integer_name(true, bits)));
}

const Array* expect_array(const Node& node, Status& status) {
  const Array* array = node.value().if_array();
  if (array == nullptr) status = fail(node.type_error("an array"));
  return array;
}

const Object* expect_object(const Node& node, Status& status) {
  const Object* object = node.value().if_object();
  if (object == nullptr) status = fail(node.type_error("an object"));
  return object;
}

CoreError unknown_name(const Node& node, std::span<const std::string_view> names) {
  std::string expected = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) expected += ", ";
    expected += fmt::format("`{}`", names[i]);
  }
  if (const std::string* text = node.value().if_string()) {
    return node.error(fmt::format("unknown variant `{}`, expected {}", shortened(*text), expected));
  }
  return node.type_error(expected);
}

}  // namespace detail
}  // namespace vem::core::json
