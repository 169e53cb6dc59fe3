#pragma once

// The accounts signed in to the GitHub command-line program (`gh`) for one
// host, as `gh auth status` lists them, and the texts shown for a failed `gh`
// child. Only logins are read here; tokens never pass through these
// functions.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error/core_error.h"
#include "core/process/awaitable_decl.h"

namespace vem::core::github {

// GitHub's public host, the one key of the clone account choice.
inline constexpr std::string_view kPublicHost = "github.com";

// What the clone form shows when gh answers and no account is signed in, and
// what gh_error makes of a gh that has no login.
inline constexpr std::string_view kNotLoggedIn =
    "Not logged in to GitHub: run `gh auth login` in a terminal.";

struct HostAccounts {
  std::vector<std::string> accounts;  // in order of first appearance, no duplicates
  std::optional<std::string> active;  // the login gh uses when given no token
  friend bool operator==(const HostAccounts&, const HostAccounts&) = default;
};

// Not empty, no leading "-", only ASCII letters, digits, "-" and ".": a host
// that can be handed to gh without being read as anything else.
bool valid_host(std::string_view host);

// The accounts of `host` in the text of `gh auth status`: the current form
// ("Logged in to HOST account LOGIN", followed by "- Active account: true"
// for the active one) and the older form ("Logged in to HOST as LOGIN", which
// names the active account). Invalid logins and repeated ones are skipped.
HostAccounts parse_auth_status(std::string_view host, std::string_view text);

// Runs `gh auth status --hostname=HOST` (20 s) and parses both of its streams;
// the exit status is not looked at, so a signed-out host gives no accounts.
// `gh` names the program; callers leave it be, tests hand a stand-in.
Awaitable<Result<HostAccounts>> host_accounts(std::string host, std::filesystem::path gh = "gh");

// The text shown for the error of a gh child: a missing gh and a gh without
// a login get advice of their own, every other error its display text.
std::string gh_error(const CoreError& error);

}  // namespace vem::core::github
