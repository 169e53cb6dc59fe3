#pragma once

// The rules the clone form's handlers apply on the window's thread: the
// folder name that follows the chosen source until the user edits it, and the
// record of which GitHub account a clone from the list used.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/config/config_store.h"
#include "core/error/core_error.h"
#include "core/git/clone_task.h"

namespace vem::core::git::clone {

// The folder name the source proposes: for a URL its folder_name (empty when
// it gives none); for the GitHub list the chosen "owner/name" after its first
// "/" (empty without a choice or without a "/").
std::string following_folder(Source source, std::string_view url,
                             const std::optional<std::string>& repository);

// After a clone from the GitHub list with a chosen account: loads the
// accounts file, makes the login the clone account of GitHub's public host
// and, when it is not gh's active account there, also the account of the new
// project (its folder made canonical, unchanged when that fails); then saves.
// Nothing happens without a chosen account. The error is the save's.
Status remember_clone_account(const config::ConfigStore& store,
                              const std::filesystem::path& project,
                              const std::optional<std::string>& chosen,
                              const std::optional<std::string>& active);

// The notification for a failed remember_clone_account.
std::string remember_failure_text(std::string_view login, const CoreError& error);

}  // namespace vem::core::git::clone
