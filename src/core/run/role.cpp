#include "core/run/role.h"

#include <fmt/format.h>

namespace vem::core::run {

std::string Role::debug_text() const {
  switch (kind) {
    case Kind::Main:
      return "Main";
    case Kind::BeforeLaunch:
      return fmt::format("BeforeLaunch {{ of: {} }}", of);
    case Kind::Member:
      return fmt::format("Member {{ of: {} }}", of);
  }
  return "";
}

}  // namespace vem::core::run
