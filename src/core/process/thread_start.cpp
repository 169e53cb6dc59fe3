#include "core/process/thread_start.h"

#include <exception>
#include <system_error>
#include <utility>

#include <pthread.h>

#include "core/log/log.h"

namespace vem::core::process {
namespace {

constexpr std::string_view kLogTarget = "vem_core::process::thread";

}  // namespace

void set_thread_name(const std::string& name) {
  const std::string cut = name.substr(0, 15);
  pthread_setname_np(pthread_self(), cut.c_str());
}

Result<std::thread> start_thread(std::string name, std::move_only_function<void()> body) {
  try {
    return std::thread([name = std::move(name), body = std::move(body)]() mutable {
      set_thread_name(name);
      try {
        body();
      } catch (const std::exception& error) {
        log::error(kLogTarget, "thread ended by an exception",
                   {log::field("thread", name), log::field("error", error.what())});
      } catch (...) {
        log::error(kLogTarget, "thread ended by an exception", {log::field("thread", name)});
      }
    });
  } catch (const std::system_error& error) {
    return fail(CoreError::from_error_code(error.code()));
  }
}

}  // namespace vem::core::process
