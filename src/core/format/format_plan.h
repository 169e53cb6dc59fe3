#pragma once

// How a document of a language is formatted: the built-in table of eight
// formatters, the "formatters" setting that overrides or extends it and the
// project's choice, combined by resolve; and the command of a plan for one
// document (and a selection of it).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/format/formatter_config.h"
#include "core/lsp/servers.h"
#include "core/process/tool_command.h"

namespace vem::core::format {

inline constexpr std::chrono::seconds kDefaultFormatTimeout{15};
inline constexpr std::uint64_t kMaxFormatTimeoutSeconds = 300;

// The selection to format: 1-based inclusive lines and UTF-16 offsets from
// the start of the document.
struct FormatRange {
  std::uint64_t start_line = 0;
  std::uint64_t end_line = 0;
  std::uint64_t start_offset = 0;
  std::uint64_t end_offset = 0;
};

struct Plan {
  std::string name;  // for messages
  std::filesystem::path program;
  std::vector<std::string> args;  // placeholders not yet filled
  std::vector<std::pair<std::string, std::string>> env;
  std::optional<std::vector<std::string>> range_args;  // none: no selections
  std::chrono::seconds timeout = kDefaultFormatTimeout;

  // The command for the document at `document` (an absolute path); nothing
  // when a range is asked of a formatter that cannot format one.
  std::optional<process::ToolCommand> command(const std::filesystem::path& root,
                                              const std::filesystem::path& document,
                                              const std::optional<FormatRange>& range) const;
};

namespace resolution {
struct Run {
  Plan plan;
};
struct LanguageServer {};
struct Off {};
struct NotInstalled {
  std::string program;
};
struct NoFormatter {};
}  // namespace resolution

using FormatResolution = std::variant<resolution::Run, resolution::LanguageServer, resolution::Off,
                                      resolution::NotInstalled, resolution::NoFormatter>;

// `project_choice` is the project file's "none" or "language-server", if any.
FormatResolution resolve(const std::filesystem::path& root, std::string_view language,
                         const std::map<std::string, FormatterConfig>& formatters,
                         const std::optional<std::string>& project_choice,
                         const lsp::servers::ServerLookup& lookup);

}  // namespace vem::core::format
