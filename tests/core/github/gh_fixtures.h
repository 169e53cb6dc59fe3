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

// A stand-in gh in `tree` that answers the clone form's commands and appends
// each call, with the GH_TOKEN it got, to "calls" as one line:
//   auth status      prints the file "status" (exits 1, as a signed-out gh)
//   auth token       "tok-bob" for --user=bob; for anyone else an error
//   api user         the login of the token: bob with bob's, else ann
//   api ... orgs     bob's organisations, with a repeat of his login and an
//                    invalid name; none for ann
//   repo list OWNER  the file "repos-OWNER", or an error when there is none
inline std::filesystem::path scripted_gh(const TempTree& tree) {
  const std::string dir = tree.path().string();
  // Named gh, so the failures it causes read as gh's.
  std::filesystem::create_directories(tree / "scripted");
  return write_script(tree / "scripted" / "gh", "D='" + dir + R"('
echo "$* token=${GH_TOKEN:-none}" >> "$D/calls"
case "$1" in
  auth)
    if [ "$2" = status ]; then cat "$D/status"; exit 1; fi
    if [ "$4" = --user=bob ]; then echo tok-bob; exit 0; fi
    echo "no oauth token found for $4" >&2; exit 1;;
  api)
    if [ "$2" = user ]; then
      if [ "${GH_TOKEN:-}" = tok-bob ]; then echo bob; else echo ann; fi; exit 0
    fi
    if [ "${GH_TOKEN:-}" = tok-bob ]; then printf 'bob-org
bob
-bad
  Bob-Tools  
'; fi
    exit 0;;
  repo)
    if [ -f "$D/repos-$3" ]; then cat "$D/repos-$3"; exit 0; fi
    echo "could not resolve to a User with the login of '$3'" >&2; exit 1;;
esac
exit 2)");
}

}  // namespace vem::test
