#pragma once

// Whether an installed ripgrep can serve the searches of a window: the
// program is found, asked for its version and judged by it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vem::core::search::rg {

// The oldest major version whose command line and JSON output are understood.
inline constexpr unsigned kMinimumMajor = 11;

struct Ripgrep {
  std::filesystem::path path;  // the resolved program that answered
  std::string version;         // the version word, such as "14.1.0"
  friend bool operator==(const Ripgrep&, const Ripgrep&) = default;
};

// A usable ripgrep, or the sentence that says why none is used.
using Detected = std::variant<Ripgrep, std::string>;

// Looks for ripgrep at `configured` (the settings' path, which must be
// absolute) or as "rg" on the program search path, and runs it with
// "--version". Blocks for as long as that takes: a program that does not end
// is killed about 5 seconds after its output was read (or after 5 seconds of
// silence), so callers run this off the UI thread.
Detected detect(const std::optional<std::string>& configured);

// The version word of a "ripgrep X.Y.Z ..." first line, or none.
std::optional<std::string> parse_version(std::string_view text);

}  // namespace vem::core::search::rg
