#pragma once

// The two things the ignore rules need from git's own settings: whether the
// user named a global excludes file (core.excludesFile), and where git looks
// when they did not.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/os/env_lookup.h"

namespace vem::core::search {

using os::EnvLookup;
using os::process_environment;

// The last value of `key` in the section `section` (a plain section, not a
// subsection) of a git config file's text. Section and key names compare
// without regard to case; the value is unquoted and unescaped as git does.
// An entry written without "=" has no value and is passed over, and reading
// stops at the first line git would refuse.
std::optional<std::string> git_config_value(std::string_view text, std::string_view section,
                                            std::string_view key);

// Git's global excludes file: core.excludesFile from the system file
// (unless GIT_CONFIG_NOSYSTEM) and the user's files ($XDG_CONFIG_HOME/git/
// config, then ~/.gitconfig, or GIT_CONFIG_GLOBAL alone), the last one
// winning, with "~" expanded; when none sets it, git/ignore in
// $XDG_CONFIG_HOME or ~/.config. None when the setting is empty or no folder
// can be named. A relative path is returned as it stands.
std::optional<std::filesystem::path> global_excludes_file(const EnvLookup& env);

}  // namespace vem::core::search
