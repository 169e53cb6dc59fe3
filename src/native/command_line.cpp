#include "native/command_line.h"

#include <system_error>

namespace vem::native {

OptionScan scan_options(std::span<const std::string> args) {
  for (const std::string& arg : args) {
    if (arg == "-V" || arg == "--version") return {OptionAction::PrintVersion, {}};
    if (arg == "-h" || arg == "--help") return {OptionAction::PrintHelp, {}};
    if (arg == "--build-info") return {OptionAction::PrintBuildInfo, {}};
    if (arg.starts_with("--")) return {OptionAction::Refuse, arg};
  }
  return {};
}

std::optional<std::filesystem::path> project_argument(std::span<const std::string> args) {
  for (const std::string& arg : args) {
    if (arg.starts_with('-')) continue;
    std::error_code ec;
    std::filesystem::path project = std::filesystem::canonical(arg, ec);
    if (ec) return std::nullopt;
    return project;
  }
  return std::nullopt;
}

}  // namespace vem::native
