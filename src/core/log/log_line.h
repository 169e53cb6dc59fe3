#pragma once

// The layout of one log line: UTC time to the microsecond, the level
// right-aligned in five characters, the target and a colon, the message, then
// each field as name=value.

#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/log/log.h"

namespace vem::core::log {

std::string_view level_name(Level level);  // "TRACE", "DEBUG", " INFO", " WARN", "ERROR"

std::string format_line(std::chrono::system_clock::time_point time, Level level,
                        std::string_view target, std::string_view message,
                        std::initializer_list<Field> fields, bool color);

}  // namespace vem::core::log
