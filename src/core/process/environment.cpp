#include "core/process/environment.h"

#include <algorithm>

extern char** environ;  // NOLINT: the process environment has no header of its own

namespace vem::core::process {

ChildEnvironment ChildEnvironment::inherited() {
  ChildEnvironment env;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const auto eq = text.find('=');
    // An entry without "=" has no name the system would look up; it is dropped.
    if (eq == std::string_view::npos || eq == 0) continue;
    env.set(text.substr(0, eq), text.substr(eq + 1));
  }
  return env;
}

void ChildEnvironment::set(std::string_view name, std::string_view value) {
  auto it =
      std::find_if(vars_.begin(), vars_.end(), [&](const auto& v) { return v.first == name; });
  if (it != vars_.end()) {
    it->second.assign(value);
  } else {
    vars_.emplace_back(std::string(name), std::string(value));
  }
}

void ChildEnvironment::unset(std::string_view name) {
  std::erase_if(vars_, [&](const auto& v) { return v.first == name; });
}

std::optional<std::string_view> ChildEnvironment::get(std::string_view name) const {
  for (const auto& [key, value] : vars_) {
    if (key == name) return value;
  }
  return std::nullopt;
}

std::vector<std::string> ChildEnvironment::entries() const {
  std::vector<std::string> out;
  out.reserve(vars_.size());
  for (const auto& [key, value] : vars_)
    out.push_back(key + "=" + value);
  return out;
}

bool valid_env_name(std::string_view name) {
  return !name.empty() && name.find('=') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace vem::core::process
