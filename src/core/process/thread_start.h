#pragma once

// Starting the named helper threads of processes and runs. A thread that the
// system refuses to start is an error value, never an exception.

#include <functional>
#include <string>

#include "core/error/core_error.h"

namespace vem::core::process {

// Starts a detached thread that carries the given name (cut to the 15 bytes
// that Linux keeps) and runs the work.
Status start_detached(std::string name, std::function<void()> work);

// Names the calling thread.
void set_thread_name(const std::string& name);

}  // namespace vem::core::process
