#pragma once

// How to start one language server: the complete recipe the connection uses.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/json/value.h"

namespace vem::core::lsp {

struct Launch {
  std::string name;
  std::filesystem::path program;
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> env;  // applied in order
  std::filesystem::path root;                            // the project the server serves
  std::optional<json::Value> initialization_options;
  std::optional<json::Value> settings;  // answers "workspace/configuration"
};

}  // namespace vem::core::lsp
