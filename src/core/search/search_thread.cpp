#include "core/search/search_thread.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include "core/process/thread_start.h"

namespace vem::core::search {
namespace {

std::mutex refusals_mutex;
std::map<std::string, int, std::less<>>& refusals() {
  static std::map<std::string, int, std::less<>> map;
  return map;
}

bool refused(std::string_view name) {
  std::lock_guard lock(refusals_mutex);
  auto found = refusals().find(name);
  if (found == refusals().end()) return false;
  if (--found->second <= 0) refusals().erase(found);
  return true;
}

}  // namespace

Result<std::thread> start_thread(std::string name, std::move_only_function<void()> body) {
  if (refused(name)) return fail(CoreError::from_errno(EAGAIN));
  try {
    return std::thread([name = std::move(name), body = std::move(body)]() mutable {
      process::set_thread_name(name);
      body();
    });
  } catch (const std::system_error& error) {
    return fail(CoreError::from_error_code(error.code()));
  }
}

void refuse_thread_starts_for_testing(std::string name, int count) {
  std::lock_guard lock(refusals_mutex);
  if (count > 0) refusals()[std::move(name)] = count;
}

}  // namespace vem::core::search
