#include "core/github/host_accounts.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include <asio/awaitable.hpp>
#include <fmt/format.h>

#include "core/config/github_accounts.h"
#include "core/process/tool_command.h"
#include "core/unicode/trim.h"

namespace vem::core::github {
namespace {

constexpr std::string_view kAsciiSpace = " \t\n\v\f\r";

std::string_view first_word(std::string_view text) {
  const auto start = text.find_first_not_of(kAsciiSpace);
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  return text.substr(0, text.find_first_of(kAsciiSpace));
}

}  // namespace

bool valid_host(std::string_view host) {
  if (host.empty() || host.front() == '-') return false;
  return std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
  });
}

HostAccounts parse_auth_status(std::string_view host, std::string_view text) {
  const std::string current_marker = fmt::format("Logged in to {} account ", host);
  const std::string older_marker = fmt::format("Logged in to {} as ", host);
  constexpr std::string_view kActive = "- Active account:";
  HostAccounts result;
  std::optional<std::string> current;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = unicode::trim_white_space(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

    bool older = false;
    auto at = line.find(current_marker);
    std::size_t marker_size = current_marker.size();
    if (at == std::string_view::npos) {
      at = line.find(older_marker);
      marker_size = older_marker.size();
      older = at != std::string_view::npos;
    }
    if (at != std::string_view::npos) {
      current.reset();
      const std::string_view login = first_word(line.substr(at + marker_size));
      if (!config::valid_login(login)) continue;
      if (std::find(result.accounts.begin(), result.accounts.end(), login) !=
          result.accounts.end()) {
        continue;
      }
      result.accounts.emplace_back(login);
      current = std::string(login);
      if (older) result.active = current;
      continue;
    }
    if (line.size() > 16 && line.starts_with(kActive) &&
        unicode::trim_white_space(line.substr(kActive.size())) == "true") {
      result.active = current;
    }
  }
  return result;
}

asio::awaitable<Result<HostAccounts>> host_accounts(std::string host, std::filesystem::path gh) {
  if (!valid_host(host)) {
    co_return fail(CoreError::InvalidArgument{fmt::format("not a GitHub host: {}", host)});
  }
  std::vector<std::string> args{"auth", "status"};
  args.push_back("--hostname=" + host);
  process::ToolCommand command =
      process::ToolCommand(std::move(gh)).args(std::move(args)).timeout(std::chrono::seconds(20));
  auto output = co_await std::move(command).output();
  if (!output) co_return fail(output.error());
  co_return parse_auth_status(host, output->stdout_lossy() + "\n" + output->stderr_lossy());
}

std::string gh_error(const CoreError& error) {
  if (error.is<CoreError::ToolMissing>()) {
    return "The GitHub CLI (gh) is not installed. Install it, then run `gh auth login`.";
  }
  if (const auto* failed = error.get<CoreError::ToolFailed>();
      failed != nullptr && failed->detail.find("auth login") != std::string::npos) {
    return std::string(kNotLoggedIn);
  }
  return error.to_string();
}

}  // namespace vem::core::github
