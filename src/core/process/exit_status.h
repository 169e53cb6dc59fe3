#pragma once

// How a reaped child ended, as the wait status the system reported.

#include <optional>

namespace vem::core::process {

class ExitStatus {
 public:
  explicit ExitStatus(int wait_status) : raw_(wait_status) {}

  // The exit code when the child exited normally.
  std::optional<int> code() const;
  // The number of the signal that ended the child.
  std::optional<int> signal() const;
  bool success() const { return code() == 0; }
  int raw() const { return raw_; }

 private:
  int raw_;
};

}  // namespace vem::core::process
