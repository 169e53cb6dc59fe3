#pragma once

// The program search path: the IDE's PATH cleaned once per process (absolute
// folders only, the first of equal folders kept). Every outside program is
// looked up on it and every child gets it as its PATH; the IDE's raw PATH is
// never used for either.

#include <string>
#include <string_view>
#include <vector>

#include "core/process/thread_start.h"

namespace vem::core::process::search_path {

// Starts the "search-path" thread that computes the value, unless it is set
// already, and hands it to the caller to join. Returns at once; a thread that
// cannot be started is logged and the first reader computes the value
// instead (the answer is then empty).
JoiningThread resolve_in_background();

// The search path in the form of a PATH variable. Waits while another thread
// computes it, computes it here when nobody has started.
const std::string& get();

// The value from the IDE's environment as it is now.
std::string compute();

// The entries of one PATH value in order, empty ones included: the one walk
// over such a list.
std::vector<std::string_view> entries(std::string_view path_value);

// The cleaning rule itself, over one PATH value.
std::string clean(std::string_view path_value);

}  // namespace vem::core::process::search_path
