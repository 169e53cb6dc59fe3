#pragma once

// Texts more than one step of the file-operation flow shows.

#include <string_view>

namespace vem::workbench::fileops {

inline constexpr std::string_view kAnotherFileOperation =
    "Another file operation is running; wait for it to finish.";

// The log target of the window's file operations.
inline constexpr std::string_view kFileOpsLogTarget = "vem_workbench::session::fileops";

}  // namespace vem::workbench::fileops
