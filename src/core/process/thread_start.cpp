#include "core/process/thread_start.h"

#include <system_error>
#include <thread>

#include <pthread.h>

namespace vem::core::process {

void set_thread_name(const std::string& name) {
  const std::string cut = name.substr(0, 15);
  pthread_setname_np(pthread_self(), cut.c_str());
}

Status start_detached(std::string name, std::function<void()> work) {
  try {
    std::thread thread([name = std::move(name), work = std::move(work)] {
      set_thread_name(name);
      work();
    });
    thread.detach();
  } catch (const std::system_error& error) {
    return fail(CoreError::from_error_code(error.code()));
  }
  return {};
}

}  // namespace vem::core::process
