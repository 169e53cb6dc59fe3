#pragma once

// The names of the per-user files in the configuration directory.

#include <string_view>

namespace vem::core::config {

inline constexpr std::string_view kSettingsFile = "settings.json";
inline constexpr std::string_view kSettingsLockFile = ".settings.json.lock";
inline constexpr std::string_view kStateFile = "state.json";
inline constexpr std::string_view kKeymapFile = "keymap.json";
inline constexpr std::string_view kBranchPrefsFile = "branches.json";
inline constexpr std::string_view kGitHubAccountsFile = "github-accounts.json";
inline constexpr std::string_view kTrustedProjectsFile = "trusted-projects.json";
inline constexpr std::string_view kRunApprovalsFile = "run-approvals.json";
inline constexpr std::string_view kRunHistoryFile = "run-history.json";
inline constexpr std::string_view kUserRunConfigsFile = "run-configurations.json";
inline constexpr std::string_view kUserRunConfigsLockFile = ".run-configurations.json.lock";
inline constexpr std::string_view kEnvProfilesFile = "environment-profiles.json";
inline constexpr std::string_view kRecentFilesFile = "recent-files.json";
inline constexpr std::string_view kSearchHistoryFile = "search-history.json";
inline constexpr std::string_view kCommandHistoryFile = "command-history.json";

}  // namespace vem::core::config
