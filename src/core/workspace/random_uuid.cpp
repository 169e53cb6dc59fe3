#include "core/workspace/random_uuid.h"

#include <array>
#include <cstdint>

#include <fmt/format.h>
#include <sodium.h>

namespace vem::core::workspace {

std::string random_uuid_v4() {
  // sodium_init is idempotent and thread-safe; once per process is enough.
  [[maybe_unused]] static const int initialised = sodium_init();
  std::array<std::uint8_t, 16> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    fmt::format_to(std::back_inserter(text), "{:02x}", bytes[i]);
  }
  return text;
}

}  // namespace vem::core::workspace
