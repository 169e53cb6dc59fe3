#include "workbench/session/terminal_profile.h"

#include <algorithm>

#include <fmt/format.h>

namespace vem::workbench::session {

namespace ep = core::env_profiles;

namespace {

std::string quoted(const std::string& name) {
  return fmt::format("\u201c{}\u201d", name);
}

}  // namespace

ProfileOutcome restore_profile_outcome(const std::optional<core::project::ProfileRef>& reference,
                                       const ep::ProfileStore& profiles,
                                       const std::optional<std::string>& root) {
  using namespace profile_outcome;
  if (!reference) return None{};
  const std::string label = reference->name.empty() ? "its profile" : quoted(reference->name);
  auto found =
      std::find_if(profiles.profiles.begin(), profiles.profiles.end(),
                   [&](const ep::EnvProfile& profile) { return profile.id == reference->id; });
  if (found == profiles.profiles.end()) {
    return Held{fmt::format(
        "This terminal ran with the environment profile {}, which no longer exists.", label)};
  }
  const std::string name = quoted(found->name);
  if (const auto* project = std::get_if<ep::ProjectScope>(&found->scope)) {
    if (!root || project->root != *root) {
      return Held{fmt::format("The environment profile {} belongs to another project.", name)};
    }
  }
  if (found->sensitive) {
    return Held{fmt::format(
        "This terminal ran with the production profile {}; start it again only if you mean to.",
        name)};
  }
  if (found->confirm_activation) {
    return Held{fmt::format("The environment profile {} asks before it is used.", name)};
  }
  const bool secrets =
      std::any_of(found->vars.begin(), found->vars.end(), [](const ep::EnvVar& var) {
        return var.value && std::holds_alternative<ep::SecretValue>(*var.value);
      });
  if (secrets) {
    return Held{fmt::format(
        "The environment profile {} has secrets; they are read when you start the terminal.",
        name)};
  }
  return Usable{*found};
}

}  // namespace vem::workbench::session
