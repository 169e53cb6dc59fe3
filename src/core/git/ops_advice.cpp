#include "core/git/ops_advice.h"

#include <array>

#include <fmt/format.h>

#include "core/unicode/trim.h"

namespace vem::core::git::ops {
namespace {

struct AdviceRule {
  std::array<std::string_view, 5> phrases;
  std::string_view advice;
};

constexpr std::array<AdviceRule, 4> kRules{{
    {{"authentication failed", "could not read username", "could not read password",
      "invalid username or password", "terminal prompts disabled"},
     "Git could not sign in to the remote. Sign in with `gh auth login` (GitHub) or set up a "
     "credential helper, then try again."},
    {{"permission denied (publickey)", "host key verification"},
     "The SSH key was refused or the host is unknown. Check `ssh -T` for the host in a terminal, "
     "then try again."},
    {{"could not resolve host", "unable to access", "connection timed out", "connection refused",
      "network is unreachable"},
     "The remote could not be reached. Check the network connection and the remote's URL."},
    {{"[rejected]", "non-fast-forward", "fetch first", "updates were rejected"},
     "The remote has commits this branch does not have. Pull (or fetch and merge or rebase) "
     "first, then push again."},
}};

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

CoreError invalid(std::string message) {
  return CoreError::InvalidArgument{std::move(message)};
}

std::optional<std::string> explain_remote_error(std::string_view text) {
  const std::string lower = ascii_lower(text);
  for (const AdviceRule& rule : kRules) {
    for (const std::string_view phrase : rule.phrases) {
      if (phrase.empty()) continue;
      if (lower.find(phrase) != std::string::npos) {
        return fmt::format("{}\n\nGit said: {}", rule.advice, unicode::trim_white_space(text));
      }
    }
  }
  return std::nullopt;
}

CoreError remote_error(CoreError error) {
  if (const auto* failed = error.get<CoreError::ToolFailed>()) {
    if (auto advice = explain_remote_error(failed->detail)) {
      return CoreError::ToolFailed{failed->tool, std::move(*advice)};
    }
  }
  return error;
}

std::optional<std::string> explain_lock(std::string_view message) {
  std::size_t start = 0;
  while (start <= message.size()) {
    std::size_t end = message.find('\n', start);
    if (end == std::string_view::npos) end = message.size();
    const std::string_view line = message.substr(start, end - start);
    const bool about_lock = line.find(".lock") != std::string_view::npos &&
                            (line.find("File exists") != std::string_view::npos ||
                             line.find("Unable to create") != std::string_view::npos);
    if (about_lock) {
      std::string name = "index.lock";
      if (const auto open = line.find('\''); open != std::string_view::npos) {
        const auto close = line.find('\'', open + 1);
        name = std::string(line.substr(
            open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
      }
      return fmt::format(
          "Another Git process is using the repository ({} exists). Wait for it to finish. If no "
          "Git process is running, a Git command was interrupted: remove {} yourself once you are "
          "sure. vemi never removes it.",
          name, name);
    }
    if (end == message.size()) break;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace vem::core::git::ops
