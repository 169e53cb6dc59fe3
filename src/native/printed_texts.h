#pragma once

// What the printing options write on standard output.

#include <string>
#include <string_view>

#include "core/update/availability.h"
#include "core/update/build_identity.h"

namespace vem::native {

// "vemi {identity}" and a line feed.
std::string version_line(const core::update::BuildIdentity& identity);

// The fixed help text, ending in a line feed.
std::string_view help_text();

// One line of compact JSON, keys in alphabetical order, and a line feed.
std::string build_info(const core::update::BuildIdentity& identity,
                       const core::update::Availability& availability);

}  // namespace vem::native
