#pragma once

// Names of new entries beside existing ones: hidden temporary siblings and
// free names for copies.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "core/error/core_error.h"

namespace vem::core::fileops {

// A path in the same folder as `path` named ".{name}.vemi-{tag}-{8 random hex
// digits}", the name being the last component of `path` (empty when it is no
// plain name).
std::filesystem::path temp_sibling(const std::filesystem::path& path, std::string_view tag);

// The name itself when free in the absolute folder, else "{stem} copy{ext}",
// else "{stem} copy {n}{ext}" for n from 2 to 9999. A candidate is free when
// its lower-cased form is not in `taken` and nothing is at its place (links
// not followed). Folders, names without a dot and names whose only dot leads
// keep the whole name as the stem. CoreError::Other "no free name for a copy
// of {}" when none is free. `taken` is not changed.
Result<std::string> free_name(const std::filesystem::path& folder, std::string_view name,
                              bool is_folder, const std::set<std::string>& taken);

}  // namespace vem::core::fileops
