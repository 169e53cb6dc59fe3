#pragma once

// The formatter record that settings.json carries in its "formatters" map, by
// language id. Every key may be missing; the writer leaves out what is not set.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/error/core_error.h"
#include "core/json/value.h"

namespace vem::core::json {
class Node;
}

namespace vem::core::format {

struct FormatterConfig {
  std::optional<std::string> command;
  std::optional<std::vector<std::string>> args;
  std::optional<std::vector<std::string>> range_args;
  std::map<std::string, std::string> env;
  std::optional<std::uint64_t> timeout_seconds;

  friend bool operator==(const FormatterConfig&, const FormatterConfig&) = default;
};

Status read_json(const json::Node& node, FormatterConfig& out);
json::Value to_json(const FormatterConfig& config);

}  // namespace vem::core::format
