#pragma once

// Ending the captured runs of a project that closes: every run gets SIGTERM
// at once, then all of them share one short deadline, and a run that has not
// ended by then is killed.

#include <chrono>
#include <span>

#include "core/run/exec/captured_process.h"

namespace vem::core::run {

inline constexpr std::chrono::milliseconds kProjectCloseWait{1500};

// Blocks for at most the wait in total.
void end_captured_runs(std::span<const exec::CapturedProcess> processes,
                       std::chrono::milliseconds wait = kProjectCloseWait);

}  // namespace vem::core::run
