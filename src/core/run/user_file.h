#pragma once

// The user's own run configurations, which apply to every project: the content
// of "run-configurations.json" in the configuration directory. The
// configurations are held as JSON in the run-configuration model's form; every
// other top-level key of the file is kept and written back.

#include <cstdint>
#include <optional>

#include "core/error/core_error.h"
#include "core/json/value.h"

namespace vem::core::json {
class Node;
}

namespace vem::core::run {

struct UserFile {
  std::uint32_t version = 0;  // 0 when the file has none
  std::optional<json::Value> configurations;
  json::OtherKeys others;

  friend bool operator==(const UserFile&, const UserFile&) = default;
};

// Only an object; "version" an integer in 0..4294967295; neither key twice.
Status read_json(const json::Node& node, UserFile& out);
// "version", then "configurations" when present, then the other keys in order.
json::Value to_json(const UserFile& file);

}  // namespace vem::core::run
