#pragma once

// Helpers for tests of the per-user files: the temporary names a store hands out.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/config/config_store.h"

namespace vem::test {

// The counter of a temporary name ".<name>.<pid>.<counter>.tmp".
std::uint64_t counter_of(const std::filesystem::path& temp, std::string_view name);

// The temporary path that the store's next save of `name` will use (tests run
// on one thread, so nothing else takes a name in between).
std::filesystem::path next_tmp_path(const core::config::ConfigStore& store, std::string_view name);

}  // namespace vem::test
