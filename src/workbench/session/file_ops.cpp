#include "workbench/session/file_ops.h"

namespace vem::workbench::session {

bool is_locked(const std::vector<std::string>& locked, std::string_view path) {
  for (const std::string& lock : locked) {
    if (lock.empty() || path == lock) return true;
    if (path.size() > lock.size() && path.starts_with(lock) && path[lock.size()] == '/') {
      return true;
    }
  }
  return false;
}

}  // namespace vem::workbench::session
