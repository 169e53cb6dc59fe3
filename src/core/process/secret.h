#pragma once

// A value handed to a child's environment that must never be shown: it has
// no printed form, and the only way to read it is the explicit expose(),
// which the environment builder alone calls. Its memory is wiped when the
// value goes away.

#include <string>
#include <string_view>

namespace vem::core::process {

class Secret {
 public:
  explicit Secret(std::string value) : value_(std::move(value)) {}
  ~Secret();
  Secret(const Secret&) = default;
  Secret& operator=(const Secret&) = default;
  Secret(Secret&&) noexcept = default;
  Secret& operator=(Secret&&) noexcept = default;

  std::string_view expose() const { return value_; }

 private:
  std::string value_;
};

}  // namespace vem::core::process
