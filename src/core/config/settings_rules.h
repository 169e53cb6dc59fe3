#pragma once

// The one normalisation every new settings record passes before a window
// holds it or it is saved: numbers clamped into their ranges, texts trimmed,
// lists cleaned. Values out of range are never refused, only brought in.

#include <functional>
#include <string_view>

#include "core/config/settings.h"

namespace vem::core::config::settings {

// Whether the logcat filter language accepts a filter text. The logcat
// subsystem supplies it; without one every filter text is taken as valid.
using LogcatFilterCheck = std::function<bool(std::string_view filter)>;

// Bounds that the subsystems owning the values apply as well: the terminal's
// scrollback store and a logcat capture's buffer.
inline constexpr std::uint32_t kMinScrollback = 100;
inline constexpr std::uint32_t kMaxScrollback = 1000000;
inline constexpr std::uint32_t kMinLogcatEntries = 1000;
inline constexpr std::uint32_t kMaxLogcatEntries = 1000000;
inline constexpr std::size_t kMostLogcatFilters = 32;
inline constexpr std::size_t kMostLogcatFilterBytes = 4096;
inline constexpr std::uint16_t kDefaultAgentPort = 41787;

// The record brought into range (see the rules in the source).
Settings normalized(Settings settings, const LogcatFilterCheck& filter_parses = {});

}  // namespace vem::core::config::settings
