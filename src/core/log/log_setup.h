#pragma once

// Installing the process-wide logger. The executable installs it once, as the
// first step of the desktop application's start-up; tests install their own
// output to look at what was logged.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/log/log_filter.h"
#include "core/os/env_lookup.h"

namespace vem::core::log {

using os::EnvLookup;

// The process's own environment.
EnvLookup process_env();

// VEMI_LOG if it holds a valid filter, else VEM_IDE_LOG the same way, else the
// built-in default. A value that is not valid UTF-8 or does not parse is passed
// over without a message.
Filter filter_from_env(const EnvLookup& env);

// Colour is off only when NO_COLOR is set to a non-empty, valid UTF-8 value.
bool color_from_env(const EnvLookup& env);

// Receives each finished line, without its line feed.
using LineOutput = std::function<void(std::string_view line)>;

struct LogConfig {
  Filter filter = Filter::default_filter();
  bool color = true;
  // Empty: lines go to standard error.
  LineOutput output;
};

// Sets the logger. Records written before this are dropped.
void install(LogConfig config);

// The start-up call: filter and colour from the environment, lines to standard error.
void install_from_env();

}  // namespace vem::core::log
