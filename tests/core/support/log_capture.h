#pragma once

// Installs a logger that keeps every line (without colour, all levels) for the
// life of the object, so a test can check what was logged.

#include <initializer_list>
#include <memory>
#include <mutex>
#include <string_view>
#include <string>
#include <vector>

namespace vem::test {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  // True when some line contains every one of the given pieces.
  bool contains(std::initializer_list<std::string_view> pieces) const;

 private:
  struct Shared {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
  };
  std::shared_ptr<Shared> shared_;
};

}  // namespace vem::test
