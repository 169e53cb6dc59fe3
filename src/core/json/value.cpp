#include "core/json/value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vem::core::json {
namespace {

bool key_less(const Member& a, const Member& b) {
  return a.key < b.key;
}

bool strictly_ascending(const std::vector<Member>& members) {
  return std::adjacent_find(members.begin(), members.end(), [](const Member& a, const Member& b) {
           return !(a.key < b.key);
         }) == members.end();
}

double nearest_double_of_shortest_form(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double widened = 0;
  std::from_chars(buffer, written.ptr, widened);
  return widened;
}

}  // namespace

Object Object::from_text_order(std::vector<Member> members) {
  Object object;
  if (!strictly_ascending(members)) {
    std::stable_sort(members.begin(), members.end(), key_less);
    // Collapse each run of one key into its last member, which is the later value.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (kept > 0 && members[kept - 1].key == members[i].key) {
        if (object.repeated_.empty() || object.repeated_.back() != members[i].key) {
          object.repeated_.push_back(members[i].key);
        }
        members[kept - 1].value = std::move(members[i].value);
      } else {
        if (kept != i) members[kept] = std::move(members[i]);
        ++kept;
      }
    }
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(kept), members.end());
  }
  object.members_ = std::move(members);
  return object;
}

void Object::add(std::string key, Value value) {
  if (sorted_ && !members_.empty() && !(members_.back().key < key)) sorted_ = false;
  members_.push_back(Member{std::move(key), std::move(value)});
}

const Value* Object::find(std::string_view key) const {
  if (sorted_) {
    const auto it = std::lower_bound(members_.begin(), members_.end(), key,
                                     [](const Member& m, std::string_view k) { return m.key < k; });
    return it != members_.end() && it->key == key ? &it->value : nullptr;
  }
  for (const Member& member : members_) {
    if (member.key == key) return &member.value;
  }
  return nullptr;
}

bool Object::repeated(std::string_view key) const {
  return std::find(repeated_.begin(), repeated_.end(), key) != repeated_.end();
}

Object::const_iterator Object::begin() const {
  return members_.begin();
}
Object::const_iterator Object::end() const {
  return members_.end();
}
std::size_t Object::size() const {
  return members_.size();
}
bool Object::empty() const {
  return members_.empty();
}

bool operator==(const Object& a, const Object& b) {
  return a.members_ == b.members_;
}

Value::Value(float value) : data_(nearest_double_of_shortest_form(value)) {}
Value::Value(Array value) : data_(std::move(value)) {}
Value::Value(Object value) : data_(std::move(value)) {}

Kind Value::kind() const {
  switch (data_.index()) {
    case 0:
      return Kind::Null;
    case 1:
      return Kind::Boolean;
    case 2:
    case 3:
      return Kind::Integer;
    case 4:
      return Kind::Float;
    case 5:
      return Kind::String;
    case 6:
      return Kind::Array;
    default:
      return Kind::Object;
  }
}

std::optional<std::int64_t> Value::if_int64() const {
  if (const auto* negative = std::get_if<std::int64_t>(&data_)) return *negative;
  if (const auto* unsigned_value = std::get_if<std::uint64_t>(&data_)) {
    if (*unsigned_value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(*unsigned_value);
    }
  }
  return std::nullopt;
}

std::optional<std::uint64_t> Value::if_uint64() const {
  if (const auto* unsigned_value = std::get_if<std::uint64_t>(&data_)) return *unsigned_value;
  return std::nullopt;
}

}  // namespace vem::core::json
