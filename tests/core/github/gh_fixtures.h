#pragma once

// Recorded shapes of what `gh` prints, written by hand after its output
// formats, and a stand-in `gh` program that replays one of them.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/process/process_test_support.h"
#include "core/support/temp_tree.h"

namespace vem::test {

// `gh auth status --hostname=github.com` of the current gh with two accounts,
// the second active.
inline constexpr std::string_view kAuthStatusTwoAccounts =
    "github.com\n"
    "  \xE2\x9C\x93 Logged in to github.com account ada-work (keyring)\n"
    "  - Active account: false\n"
    "  - Git operations protocol: https\n"
    "  - Token: gho_************************************\n"
    "  - Token scopes: 'gist', 'read:org', 'repo', 'workflow'\n"
    "\n"
    "  \xE2\x9C\x93 Logged in to github.com account ada (keyring)\n"
    "  - Active account: true\n"
    "  - Git operations protocol: ssh\n"
    "  - Token: gho_************************************\n"
    "  - Token scopes: 'gist', 'read:org', 'repo'\n";

// The older gh, which names the active account only.
inline constexpr std::string_view kAuthStatusOlder =
    "github.com\n"
    "  \xE2\x9C\x93 Logged in to github.com as octocat (/home/ada/.config/gh/hosts.yml)\n"
    "  \xE2\x9C\x93 Git operations for github.com configured to use https protocol.\n"
    "  \xE2\x9C\x93 Token: *******************\n";

// An account whose token gh no longer accepts: no account is signed in.
inline constexpr std::string_view kAuthStatusStale =
    "github.com\n"
    "  X Failed to log in to github.com account stale (default)\n"
    "  - Active account: true\n"
    "  - The token in default is invalid.\n"
    "  - To re-authenticate, run: gh auth login -h github.com\n";

// Standard error of gh when nothing is signed in (it exits with 1).
inline constexpr std::string_view kAuthStatusSignedOut =
    "You are not logged into any GitHub hosts. To log in, run: gh auth login\n";

// A stand-in gh in `tree`: writes its arguments, one a line, to "args", prints
// `out` and `err` and exits with `code`.
inline std::filesystem::path fake_gh(const TempTree& tree, std::string_view out,
                                     std::string_view err, int code) {
  tree.write("gh-out", out);
  tree.write("gh-err", err);
  const std::string dir = tree.path().string();
  // A new file for every stand-in: a program file rewritten right after it
  // ran can still be busy.
  static int made = 0;
  return write_script(tree / ("gh-" + std::to_string(++made)),
                      "printf '%s\\n' \"$@\" > '" + dir + "/args'\ncat '" + dir +
                          "/gh-out'\ncat '" + dir + "/gh-err' >&2\nexit " + std::to_string(code));
}

}  // namespace vem::test
