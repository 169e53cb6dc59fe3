#pragma once

// The printer of sweep reports that the runtime maintenance commands use.

#include <string_view>

#include "core/runtime/sweep.h"

namespace vem::native::lifecycle {

// Prints the report on standard output: as pretty JSON and a line feed when
// `json` is set (only the line feed when a path is not UTF-8), else its text
// form under the heading, as it is.
void cli(bool json, const core::runtime::sweep::Report& report, std::string_view heading);

}  // namespace vem::native::lifecycle
