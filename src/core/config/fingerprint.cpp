#include "core/config/fingerprint.h"

#include <mutex>

#include <sodium.h>

namespace vem::core::config {

std::string fingerprint(std::string_view bytes) {
  static std::once_flag initialized;
  // sodium_init only fails when the system offers no random source, which the
  // hash does not use.
  std::call_once(initialized, [] { [[maybe_unused]] const int ready = sodium_init(); });

  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * sizeof digest);
  for (const unsigned char byte : digest) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

}  // namespace vem::core::config
