#include "core/error/error_text.h"

#include <fmt/format.h>
#include <string.h>

namespace vem::core {

std::string error_text(int os_error) {
  char buffer[256];
  // The GNU form may return a static string instead of filling the buffer.
  const char* text = strerror_r(os_error, buffer, sizeof buffer);
  return fmt::format("{} (os error {})", text, os_error);
}

}  // namespace vem::core
