#pragma once

// Opening a web address in the user's browser and showing a file's folder in
// the file manager, both through the desktop's `xdg-open`, started like every
// outside program and waited for on a background thread so that it leaves no
// zombie. Both return at once.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/error/core_error.h"

namespace vem::native::desktop {

// Only an address that begins with "https://" and holds no control character
// or white space is handed to xdg-open, which would otherwise open local files
// or run whatever another scheme is bound to. Fails with "only https URLs can
// be opened", or with "xdg-open: " and the system's text when it cannot start
// (CoreError::Message, whose text is for the user).
core::Status open_url(const std::string& url);

// Opens the folder itself, or the folder that holds the entry (a path with no
// parent is used as it is). Fails with the system's text alone.
core::Status reveal(const std::filesystem::path& path);

// The address rule of open_url.
bool is_openable_url(std::string_view url);

}  // namespace vem::native::desktop
