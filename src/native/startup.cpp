#include "native/startup.h"

#include <cstdio>

#include <fmt/format.h>

#include "core/config/config_store.h"
#include "core/log/log.h"
#include "core/log/log_setup.h"
#include "core/process/search_path.h"
#include "core/update/build_identity.h"
#include "native/command_line.h"

namespace vem::native {

int run_application(std::span<const std::string> args) {
  namespace log = core::log;

  // Logging comes first: nothing before this point logs, and no other thread
  // runs yet.
  log::install_from_env();

  // The program search path is ready, in the normal case, before the first
  // window runs its first tool.
  core::process::search_path::resolve_in_background();

  // Chosen now, opened by the first window once there is a window shell.
  const std::optional<std::filesystem::path> project = project_argument(args);

  const auto store = core::config::ConfigStore::default_location();
  if (!store) {
    fmt::print(stderr, "vemi: {}\n", store.error().to_string());
    return 1;
  }

  log::info("vemi", "starting vemi (native)",
            {log::field("config_dir", store->dir().string()),
             log::field("version", core::update::BuildIdentity::compiled().version)});
  store->remove_stale_temp_files();

  fmt::print(stderr, "vemi: failed to start: {}\n", "no window system is built into this vemi yet");
  return 1;
}

}  // namespace vem::native
