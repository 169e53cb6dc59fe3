#include "core/run/exec/group.h"

#include <charconv>
#include <sstream>
#include <string>
#include <string_view>

#include <dirent.h>

#include "core/os/fd_io.h"

namespace vem::core::run::exec {
namespace {

bool parse_pid(std::string_view text, pid_t& out) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool group_has_others(pid_t group) {
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return false;
  bool found = false;
  while (!found) {
    const dirent* entry = ::readdir(proc);
    if (entry == nullptr) break;
    pid_t pid = 0;
    if (!parse_pid(entry->d_name, pid) || pid == group) continue;
    // The process may end while it is read; that is no error, only no member.
    const Result<std::string> read =
        os::read_file((std::string("/proc/") + entry->d_name + "/stat").c_str());
    if (!read) continue;
    const std::string& text = *read;
    // The command name may hold blanks and parentheses: fields start after the last ")".
    const auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(text.substr(close + 1));
    std::string state;
    pid_t parent = 0;
    pid_t process_group = 0;
    if (!(fields >> state >> parent >> process_group)) continue;
    if (process_group == group && state != "Z") found = true;
  }
  ::closedir(proc);
  return found;
}

}  // namespace vem::core::run::exec
