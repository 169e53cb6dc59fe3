#pragma once

// The identity this executable was built with: what the version option shows,
// what the build-information option reports, and what decides whether the
// build may update itself.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vem::core::update {

enum class Channel : std::uint8_t { Stable, Staging };

// "universal" is one package for both processors; "other" a processor no
// package is made for.
enum class Arch : std::uint8_t { X86_64, Arm64, Universal, Other };

// The names the update manifest uses: "stable", "staging".
std::string_view channel_name(Channel channel);
// The names the update manifest uses: "x86_64", "arm64", "universal"; "other" otherwise.
std::string_view arch_name(Arch arch);

struct BuildIdentity {
  // An official build carries a release marking: its release number, the
  // commit it was made from and its channel. A development build has none.
  std::optional<std::uint64_t> release;
  std::string version;
  std::optional<std::string> commit;
  std::optional<Channel> channel;
  Arch arch = Arch::Other;

  // The identity of the running build. No build step gives release marking
  // yet, so this is always a development build.
  static const BuildIdentity& compiled();

  // The version alone, or "{version} (release {release}, {commit})" with the
  // commit cut to 12 characters when the build has both.
  std::string describe() const;
};

}  // namespace vem::core::update
