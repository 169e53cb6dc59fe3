#include "native/printed_texts.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vem::native {

std::string version_line(const core::update::BuildIdentity& identity) {
  return fmt::format("vemi {}\n", identity.describe());
}

std::string_view help_text() {
  // The version here is part of the text, not the build identity.
  return "vemi 0.1.0\n"
         "\n"
         "Usage: vemi [PROJECT]\n"
         "\n"
         "  PROJECT        a folder to open as the project\n"
         "  -V, --version  print the version\n"
         "  --build-info   print the release identity and whether updates are on, as JSON\n"
         "  -h, --help     print this\n"
         "  --runtime-status [--json]\n"
         "                 list runtime resources of vemi processes; changes nothing\n"
         "  --runtime-clean [--yes]\n"
         "                 remove those verified stale, after showing them and asking\n"
         "\n"
         "Environment: VEMI_CONFIG_DIR (configuration directory), VEMI_RUNTIME_DIR (runtime "
         "directory base), VEMI_LOG (log filter).\n";
}

std::string build_info(const core::update::BuildIdentity& identity,
                       const core::update::Availability& availability) {
  // nlohmann's default object keeps its keys sorted, which is the order wanted.
  nlohmann::json info = {
      {"arch", core::update::arch_name(identity.arch)},
      {"channel", nullptr},
      {"commit", nullptr},
      {"feedOrReason", availability.feed_or_reason()},
      {"release", nullptr},
      {"updates", availability.updates_on()},
      {"version", identity.version},
  };
  if (identity.channel) info["channel"] = core::update::channel_name(*identity.channel);
  if (identity.commit) info["commit"] = *identity.commit;
  if (identity.release) info["release"] = *identity.release;
  // Replacing bad bytes keeps the dump from throwing on a commit or reason
  // that is not valid UTF-8.
  return info.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace vem::native
