#pragma once

// Window options for tests that open projects without watching them or
// reading their git status: a test has no use for the watcher's threads or
// git's children, and their answers would race the test.

#include "workbench/session/workbench.h"

namespace vem::test {

inline workbench::session::WorkbenchOptions unwatched() {
  workbench::session::WorkbenchOptions options;
  options.parts.watching = nullptr;
  options.parts.git = nullptr;
  return options;
}

}  // namespace vem::test
