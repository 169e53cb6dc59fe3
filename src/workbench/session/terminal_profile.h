#pragma once

// Whether a terminal saved with an environment profile may start with it again
// when its project is restored, or must wait, held, until the user chooses.
// Resolving the profile's variables (and reading its secrets) belongs to the
// environment profile feature; this decides only what comes before.

#include <optional>
#include <string>
#include <variant>

#include "core/env_profiles/profile_store.h"
#include "core/project/editor_layout.h"

namespace vem::workbench::session {

namespace profile_outcome {
// Start without a profile.
struct None {};
// Hold the terminal with this message.
struct Held {
  std::string message;
};
// The profile may be resolved and applied.
struct Usable {
  core::env_profiles::EnvProfile profile;
};
}  // namespace profile_outcome

using ProfileOutcome =
    std::variant<profile_outcome::None, profile_outcome::Held, profile_outcome::Usable>;

// `root`: the open project's root as text, or none when no workspace is open.
ProfileOutcome restore_profile_outcome(const std::optional<core::project::ProfileRef>& reference,
                                       const core::env_profiles::ProfileStore& profiles,
                                       const std::optional<std::string>& root);

}  // namespace vem::workbench::session
