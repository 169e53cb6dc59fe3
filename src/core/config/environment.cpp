#include "core/config/environment.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace vem::core::config {
namespace {

bool is_absolute(const std::string& path) {
  return !path.empty() && path.front() == '/';
}

std::optional<std::string> user_database_home() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // An entry never needs more than a few kilobytes; the cap only stops a
  // broken user database from growing the buffer without end.
  constexpr std::size_t kMaxBuffer = 1 << 20;
  while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < kMaxBuffer) {
    buffer.resize(buffer.size() * 2);
  }
  if (found == nullptr || found->pw_dir == nullptr) return std::nullopt;
  return std::string(found->pw_dir);
}

}  // namespace

Environment Environment::of_process() {
  return Environment{
      .variable = [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
      },
      .account_home = user_database_home,
  };
}

std::optional<std::filesystem::path> home_folder(const Environment& env) {
  if (const auto home = env.variable("HOME")) {
    if (is_absolute(*home)) return std::filesystem::path(*home);
    return std::nullopt;
  }
  if (const auto home = env.account_home(); home && is_absolute(*home)) {
    return std::filesystem::path(*home);
  }
  return std::nullopt;
}

}  // namespace vem::core::config
