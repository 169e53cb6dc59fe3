#include "core/agent_tasks/task_file.h"
#include "core/config/config_store.h"

namespace vem::core::config {

agent_tasks::TaskFile ConfigStore::agent_task_file() const {
  constexpr std::chrono::seconds kLockWait{5};
  // Absolute so that a later change of the working directory cannot move the
  // list; links are not resolved. A path that cannot be made absolute (an
  // empty one included) is used as it is.
  std::filesystem::path folder = dir_;
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (!ec) folder = std::move(absolute);
  }
  return agent_tasks::TaskFile{std::move(folder), kLockWait};
}

}  // namespace vem::core::config
