#pragma once

// Removing an entry with everything in it, never following a symbolic link:
// a link is removed as the link, and a folder swapped for a link meanwhile is
// not entered.

#include <filesystem>

#include "core/error/core_error.h"

namespace vem::core::fileops {

// Removes the entry (a folder with everything below it). The removal goes on
// past failures; the first one is returned.
Status remove_entry(const std::filesystem::path& path);

// The removal of an own temporary copy: nothing when nothing is there; a
// failure is logged as a warning ("could not remove a temporary copy").
void remove_own(const std::filesystem::path& path);

}  // namespace vem::core::fileops
