#pragma once

// How this layer starts its named threads: into the thread set of their
// owner (the window's own, or the process's for parts built without a
// window), which joins them when it goes; tests hand in one that fails to
// see the fallbacks.

#include "core/process/thread_set.h"

namespace vem::workbench::session {

using ThreadStarter = core::process::StartInto;

// Starts threads owned by the process, joined at its exit.
inline ThreadStarter default_thread_starter() {
  return core::process::process_starter();
}

}  // namespace vem::workbench::session
