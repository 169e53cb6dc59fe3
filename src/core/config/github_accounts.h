#pragma once

// "github-accounts.json": which of the accounts logged in to `gh` the user
// chose, per project and host, and the account last chosen for cloning. It
// holds account names only, never tokens.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/error/core_error.h"
#include "core/json/value.h"

namespace vem::core::json {
class Node;
}

namespace vem::core::config {

// True for a GitHub login: 1 to 100 bytes of ASCII letters, digits, "-", "."
// and "_", not beginning with "-".
bool valid_login(std::string_view login);

struct GitHubAccounts {
  using Logins = std::map<std::string, std::string, std::less<>>;  // host to login

  std::map<std::string, Logins, std::less<>> projects;  // project key to its logins
  Logins clone;

  // The project's logins that are valid, by host; the file may hold others,
  // which stay in the record but are never handed out.
  Logins for_project(std::string_view project) const;
  // Stores the login for the host under the project, or with none removes the
  // host's entry and a project left without hosts. The login is not checked.
  void set(std::string_view project, std::string_view host, std::optional<std::string_view> login);

  friend bool operator==(const GitHubAccounts&, const GitHubAccounts&) = default;
};

Status read_json(const json::Node& node, GitHubAccounts& out);
json::Value to_json(const GitHubAccounts& accounts);

}  // namespace vem::core::config
