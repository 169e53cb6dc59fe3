#pragma once

// The steps the sweep's passes over instance directories and over the older
// releases' folders share: findings that keep their entry or mark it stale,
// and the checks that a folder holds only what this program makes there, on
// descriptors already open.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "core/runtime/resource_kind.h"
#include "core/runtime/sweep.h"

namespace vem::core::runtime::sweep::detail {

// Entries or why the folder is not one of ours.
using Count = Result<std::uint64_t>;

inline constexpr std::size_t kMaxInstanceEntries = 64;
inline constexpr std::size_t kMaxResourceEntries = 4096;

std::optional<std::uint64_t> seconds_of(const struct stat& meta);
std::optional<std::uint64_t> mtime_at(int dir, const char* name);

// A finding that keeps its entry, with the entry's own modification time.
Finding keep(int dir, const char* name, std::filesystem::path entry, FindingKind kind,
             FindingState state, std::string reason);
// Foreign for an entry of another user, else ambiguous.
FindingState refused_state(const std::string& reason);
void mark_stale(Finding& finding, std::string reason);

// The wall-clock time since a moment, or nothing when it lies in the future.
std::optional<std::chrono::nanoseconds> elapsed_since(const struct timespec& moment);
bool lower_hex(std::string_view text);

Count resource_dir_ok_at(int dir, ResourceKind kind);
Count structure_at(int dir);

}  // namespace vem::core::runtime::sweep::detail
