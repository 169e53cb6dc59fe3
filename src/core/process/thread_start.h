#pragma once

// Starting the named threads of the program. A thread that the system
// refuses to start is an error value, never an exception, and every thread
// is joined by whoever started it. A body that throws is caught and logged
// at the top of its thread instead of ending the program.

#include <functional>
#include <string>
#include <thread>

#include "core/error/core_error.h"

namespace vem::core::process {

// Starts a joinable thread carrying `name` (cut to the 15 bytes Linux
// keeps) that runs `body`.
Result<std::thread> start_thread(std::string name, std::move_only_function<void()> body);

// How a module that starts threads is given its way of starting them:
// `start_thread` in the program, a starter that refuses in tests of what
// happens when the system has no room for a thread.
using ThreadStarter =
    std::function<Result<std::thread>(std::string name, std::move_only_function<void()> body)>;

// Starts a thread that nobody joins, for the window layer's helpers that
// outlive their callers. The same as `start_thread` otherwise.
Status start_detached(std::string name, std::function<void()> work);

// Names the calling thread.
void set_thread_name(const std::string& name);

}  // namespace vem::core::process
