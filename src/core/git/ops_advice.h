#pragma once

// The texts that replace git's own words when a command fails for a reason
// the user can act on: a remote that refused or could not be reached, and a
// lock file that another git process holds.

#include <optional>
#include <string>
#include <string_view>

#include "core/error/core_error.h"

namespace vem::core::git::ops {

// The invalid-argument error with that text, shown to the user as it stands.
CoreError invalid(std::string message);

// The advice for the error output of a failed fetch, pull or push, followed by
// git's own words; none when no rule matches. ASCII letters match in any case.
std::optional<std::string> explain_remote_error(std::string_view text);

// A tool failure whose message has advice gets the advice as its message;
// every other error comes back unchanged.
CoreError remote_error(CoreError error);

// The explanation of a failure to take a lock file that another git process
// holds; none for any other message. The lock file is never removed here.
std::optional<std::string> explain_lock(std::string_view message);

}  // namespace vem::core::git::ops
