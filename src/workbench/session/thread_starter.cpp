#include "workbench/session/thread_starter.h"

#include "core/process/thread_start.h"

namespace vem::workbench::session {

ThreadStarter default_thread_starter() {
  return [](std::string name, std::function<void()> work) {
    return core::process::start_detached(std::move(name), std::move(work));
  };
}

}  // namespace vem::workbench::session
