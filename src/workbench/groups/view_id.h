#pragma once

// View ids name one tab for its whole life. They come from one process-wide
// counter shared by every window, so an id is never reused anywhere in the
// process and 0 never names a tab.

#include <cstdint>

namespace vem::workbench::groups {

// Takes the next id of the process-wide counter (the first is 1). Any thread.
std::uint64_t next_view();

}  // namespace vem::workbench::groups
