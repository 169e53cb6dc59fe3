#pragma once

// Starting the named threads of searches and walks. A thread the system
// refuses to start is an error value, never an exception: every caller has
// a way to end its work cleanly without it.

#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "core/error/core_error.h"

namespace vem::core::search {

// Starts a joinable thread carrying `name` (cut to the 15 bytes Linux
// keeps) that runs `body`.
Result<std::thread> start_thread(std::string name, std::move_only_function<void()> body);

// Makes the next `count` starts of threads named `name` fail as the system
// fails when it has no room for a thread. For tests of those failures,
// which a test cannot otherwise bring about on demand.
void refuse_thread_starts_for_testing(std::string name, int count);

}  // namespace vem::core::search
