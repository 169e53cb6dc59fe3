#include "core/github/account_auth.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <asio/awaitable.hpp>
#include <fmt/format.h>

#include "core/config/github_accounts.h"
#include "core/github/host_accounts.h"
#include "core/process/tool_command.h"
#include "core/unicode/properties.h"
#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"

namespace vem::core::github {
namespace {

constexpr std::string_view kEnterpriseCloudSuffix = "ghe.com";
constexpr std::string_view kCloudVariable = "GH_TOKEN";
constexpr std::string_view kServerVariable = "GH_ENTERPRISE_TOKEN";

bool holds_white_space(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const unicode::DecodedScalar scalar = unicode::decode_utf8(text, at);
    if (scalar.length == 0) break;
    if (unicode::is_white_space(scalar.scalar)) return true;
    at += scalar.length;
  }
  return false;
}

}  // namespace

std::string_view token_variable(std::string_view host) {
  if (host == kPublicHost || host.ends_with(kEnterpriseCloudSuffix)) return kCloudVariable;
  return kServerVariable;
}

asio::awaitable<Result<process::Secret>> account_token(std::string host, std::string login,
                                                       std::filesystem::path gh) {
  if (!valid_host(host) || !config::valid_login(login)) {
    co_return fail(
        CoreError::InvalidArgument{fmt::format("not a GitHub account: {} on {}", login, host)});
  }
  process::ToolCommand command = process::ToolCommand(std::move(gh))
                                     .args({"auth", "token"})
                                     .arg("--hostname=" + host)
                                     .arg("--user=" + login)
                                     .timeout(std::chrono::seconds(20));
  auto output = co_await std::move(command).output();
  if (!output) co_return fail(output.error());
  std::string token(unicode::trim_white_space(output->stdout_lossy()));
  if (output->success() && !token.empty() && !holds_white_space(token)) {
    co_return process::Secret(std::move(token));
  }
  std::string detail = output->stderr_lossy();
  if (detail.empty()) detail = fmt::format("no token for {} on {}", login, host);
  co_return fail(CoreError::ToolFailed{"gh", std::move(detail)});
}

asio::awaitable<Result<git::AccountEnv>> GhAccountTokens::for_choices(
    config::GitHubAccounts::Logins choices) {
  const auto servers = std::count_if(choices.begin(), choices.end(), [](const auto& choice) {
    return token_variable(choice.first) == kServerVariable;
  });
  git::AccountEnv env;
  for (const auto& [host, login] : choices) {
    const std::string_view variable = token_variable(host);
    // Children read one variable for every Enterprise Server host, so with
    // two of them neither can be served by it.
    if (variable == kServerVariable && servers >= 2) continue;
    if (std::any_of(env.begin(), env.end(),
                    [&](const auto& pair) { return pair.first == variable; })) {
      continue;
    }
    auto token = co_await account_token(host, login, gh_);
    if (!token) {
      co_return fail(CoreError::Message{fmt::format("cannot use the GitHub account {} on {}: {}",
                                                    login, host, token.error().to_string())});
    }
    env.emplace_back(std::string(variable), std::move(*token));
  }
  co_return env;
}

}  // namespace vem::core::github
