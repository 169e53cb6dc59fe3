#pragma once

// The names of this process's threads as the system lists them, for tests
// that a thread started and that its owner ended it. Threads name themselves
// when they start and leave the list some time after they are joined, so
// both questions wait, within a generous bound.

#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include <dirent.h>

namespace vem::test {

inline std::multiset<std::string> thread_names() {
  std::multiset<std::string> names;
  DIR* tasks = ::opendir("/proc/self/task");
  if (tasks == nullptr) return names;
  while (const dirent* entry = ::readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
    std::string name;
    if (std::getline(comm, name)) names.insert(name);
  }
  ::closedir(tasks);
  return names;
}

// True once a thread of that name runs.
inline bool thread_appears(const std::string& name) {
  for (int i = 0; i < 1000; ++i) {
    if (thread_names().contains(name)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// True once no thread of that name is left.
inline bool thread_gone(const std::string& name) {
  for (int i = 0; i < 1000; ++i) {
    if (!thread_names().contains(name)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace vem::test
