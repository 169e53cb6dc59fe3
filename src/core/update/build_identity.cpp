#include "core/update/build_identity.h"

#include <fmt/format.h>

namespace vem::core::update {
namespace {

constexpr Arch built_for() {
#if defined(__x86_64__)
  return Arch::X86_64;
#elif defined(__aarch64__)
  return Arch::Arm64;
#else
  return Arch::Other;
#endif
}

}  // namespace

std::string_view channel_name(Channel channel) {
  switch (channel) {
    case Channel::Stable:
      return "stable";
    case Channel::Staging:
      return "staging";
  }
  return "stable";
}

std::string_view arch_name(Arch arch) {
  switch (arch) {
    case Arch::X86_64:
      return "x86_64";
    case Arch::Arm64:
      return "arm64";
    case Arch::Universal:
      return "universal";
    case Arch::Other:
      return "other";
  }
  return "other";
}

const BuildIdentity& BuildIdentity::compiled() {
  // VEMI_VERSION is the project version the build system compiles in.
  static const BuildIdentity identity{
      .release = std::nullopt,
      .version = VEMI_VERSION,
      .commit = std::nullopt,
      .channel = std::nullopt,
      .arch = built_for(),
  };
  return identity;
}

std::string BuildIdentity::describe() const {
  if (!release || !commit) return version;
  return fmt::format("{} (release {}, {})", version, *release, commit->substr(0, 12));
}

}  // namespace vem::core::update
