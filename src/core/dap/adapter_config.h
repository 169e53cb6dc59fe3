#pragma once

// The debug adapter that settings.json names in its "debugAdapter" block. All
// four keys are always written; a missing key takes the default's value.

#include <map>
#include <string>
#include <vector>

#include "core/error/core_error.h"
#include "core/json/value.h"

namespace vem::core::json {
class Node;
}

namespace vem::core::dap {

// The default is gdb speaking the debug adapter protocol, started without a
// shell and without loading a project's own .gdbinit.
struct AdapterConfig {
  std::string name = "gdb";
  std::string command = "gdb";
  std::vector<std::string> args = {"--quiet",
                                   "-iex",
                                   "set startup-with-shell off",
                                   "-iex",
                                   "set auto-load local-gdbinit off",
                                   "--interpreter=dap"};
  std::map<std::string, std::string> env;

  friend bool operator==(const AdapterConfig&, const AdapterConfig&) = default;
};

Status read_json(const json::Node& node, AdapterConfig& out);
json::Value to_json(const AdapterConfig& config);

}  // namespace vem::core::dap
