#pragma once

// Reading the ordinary command line: `vemi [PROJECT]`, -V/--version,
// --build-info and -h/--help anywhere on the line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace vem::native {

enum class OptionAction : std::uint8_t { Start, PrintVersion, PrintHelp, PrintBuildInfo, Refuse };

struct OptionScan {
  OptionAction action = OptionAction::Start;
  std::string refused;  // the argument refused, for OptionAction::Refuse
};

// Visits the arguments in order; the first one that decides wins. Any other
// argument that begins with "--" (the bare "--" too) is refused. A lone "-"
// and arguments with a single leading dash such as "-x" decide nothing.
OptionScan scan_options(std::span<const std::string> args);

// The project: the first argument that does not begin with "-" (an empty one
// included), made canonical against the working directory. Nothing when that
// argument cannot be resolved; later arguments are not tried.
std::optional<std::filesystem::path> project_argument(std::span<const std::string> args);

}  // namespace vem::native
