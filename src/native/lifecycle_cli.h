#pragma once

// The printer of sweep reports that the runtime maintenance commands use.

#include <string_view>

#include "core/runtime/sweep.h"

namespace vem::native::lifecycle {

// Prints the report on standard output: as pretty JSON and a line feed when
// `json` is set, else its text form under the heading. Names that are not
// UTF-8 appear with replacement characters and are marked in both forms. False,
// with the reason on standard error and nothing on standard output, when the
// report could not be written.
[[nodiscard]] bool cli(bool json, const core::runtime::sweep::Report& report,
                       std::string_view heading);

}  // namespace vem::native::lifecycle
