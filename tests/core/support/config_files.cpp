#include "core/support/config_files.h"

#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vem::test {

namespace fs = std::filesystem;

std::uint64_t counter_of(const fs::path& temp, std::string_view name) {
  const std::string text = temp.filename().string();
  const std::string prefix = fmt::format(".{}.{}.", name, ::getpid());
  EXPECT_TRUE(text.starts_with(prefix) && text.ends_with(".tmp")) << text;
  return std::stoull(text.substr(prefix.size(), text.size() - prefix.size() - 4));
}

fs::path next_tmp_path(const core::config::ConfigStore& store, std::string_view name) {
  const fs::path taken = store.tmp_path(name);
  return taken.parent_path() /
         fmt::format(".{}.{}.{}.tmp", name, ::getpid(), counter_of(taken, name) + 1);
}

}  // namespace vem::test
