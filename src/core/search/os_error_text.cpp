#include "core/search/os_error_text.h"

#include <cstring>

#include <fmt/format.h>

namespace vem::core::search {

std::string os_error_text(int os_error) {
  char buffer[256];
  // The GNU strerror_r may return a static text instead of filling the buffer.
  const char* text = ::strerror_r(os_error, buffer, sizeof buffer);
  return fmt::format("{} (os error {})", text, os_error);
}

}  // namespace vem::core::search
