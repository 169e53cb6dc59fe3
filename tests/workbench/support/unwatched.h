#pragma once

// Window options for tests that open projects without watching them: a test
// has no use for the watcher's threads and its events would race the test.

#include "workbench/session/workbench.h"

namespace vem::test {

inline workbench::session::WorkbenchOptions unwatched() {
  workbench::session::WorkbenchOptions options;
  options.parts.watching = nullptr;
  return options;
}

}  // namespace vem::test
