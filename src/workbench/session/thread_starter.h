#pragma once

// How this layer starts its named threads: the process's own start by
// default; tests hand in one that fails to see the fallbacks.

#include <functional>
#include <string>

#include "core/error/core_error.h"

namespace vem::workbench::session {

using ThreadStarter = std::function<core::Status(std::string name, std::function<void()> work)>;

// Starts a detached thread with the given name (process::start_detached).
ThreadStarter default_thread_starter();

}  // namespace vem::workbench::session
