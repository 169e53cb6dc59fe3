#include "core/update/availability.h"

#include <fmt/format.h>

#include "core/update/build_identity.h"

namespace vem::core::update {

Availability Availability::current() {
  // Only official builds, which carry a release marking, may update
  // themselves; the compiled identity never has one (see
  // BuildIdentity::compiled), so the feed and trust checks have nothing to
  // judge yet.
  return Off{
      fmt::format("Updates are off in this build: only official builds from {} update themselves. "
                  "Development builds never check.",
                  kMakerDomain)};
}

const std::string& Availability::feed_or_reason() const {
  if (const auto* available = std::get_if<Available>(&state_)) return available->config.feed;
  return std::get<Off>(state_).reason;
}

}  // namespace vem::core::update
