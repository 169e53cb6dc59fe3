#include "native/startup.h"

#include <clocale>
#include <cstdio>

#include <SDL.h>
#include <fmt/format.h>

#include "core/config/config_store.h"
#include "core/log/log.h"
#include "core/log/log_setup.h"
#include "core/process/search_path.h"
#include "core/process/thread_start.h"
#include "core/runtime/instance.h"
#include "core/update/availability.h"
#include "core/update/build_identity.h"
#include "native/command_line.h"
#include "native/embedded.h"
#include "native/host/app.h"
#include "native/host/shared_controller.h"
#include "native/lifecycle/lifecycle.h"
#include "native/process_services.h"
#include "workbench/app/shared.h"

namespace vem::native {
namespace {

namespace log = core::log;

// The window icon, or none with the warning.
std::optional<gl::Icon> window_icon() {
  auto icon = decode_icon(embedded::window_icon_png);
  if (icon) return std::move(*icon);
  log::warn("vemi", "cannot decode the window icon", {log::field("error", icon.error())});
  return std::nullopt;
}

// The runtime instance and the sweep of ended processes' resources beside it,
// on a thread the caller joins.
core::process::JoiningThread runtime_instance() {
  const auto instance = core::runtime::instance();
  if (!instance) {
    log::warn("vemi::lifecycle",
              "no runtime directory: status hooks, the IDE MCP server and live profile changes are "
              "unavailable",
              {log::field("error", instance.error())});
    return {};
  }
  const std::string& id = (*instance)->id();
  log::info(
      "vemi::lifecycle", "runtime directory",
      {log::field("instance", id.substr(0, 8)), log::field("dir", (*instance)->dir().string())});
  const core::runtime::Location location = (*instance)->location();
  const std::string own = (*instance)->dir().filename().string();
  core::Result<std::thread> started = core::process::start_thread(
      "runtime-recovery", [location, own] { lifecycle::start(location, own); });
  if (!started) {
    log::warn("vemi::lifecycle", "runtime recovery not started",
              {log::field("error", started.error())});
    return {};
  }
  return core::process::JoiningThread(std::move(*started));
}

// The updater set-up as far as this build goes: a build without release
// marking runs no updater, and the updater service itself is not built yet, so
// every build takes this path with the availability's sentence.
void updater_setup() {
  const core::update::Availability availability = core::update::Availability::current();
  log::info("vemi::updates", "no updater in this build",
            {log::field("reason", availability.feed_or_reason())});
}

}  // namespace

int run_application(std::span<const std::string> args) {
  // Logging comes first: nothing before this point logs, and no other thread
  // runs yet.
  log::install_from_env();

  // The program search path is ready, in the normal case, before the first
  // window runs its first tool.
  const core::process::JoiningThread search_path =
      core::process::search_path::resolve_in_background();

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

  // Xlib converts window titles by the character type of the locale; in the
  // "C" locale a title holding the em dash would not reach _NET_WM_NAME.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  // Windows are for a desktop: without one SDL would fall back to an
  // invisible off-screen driver. The user's SDL_VIDEODRIVER still wins.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,wayland", SDL_HINT_DEFAULT);
  // Only the video part of SDL: with a joystick or sensor part its waiting
  // would poll.
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fmt::print(stderr, "vemi: failed to start: {}\n", SDL_GetError());
    return 1;
  }
  std::optional<host::EventProxy> proxy = host::EventProxy::create();
  if (!proxy) {
    fmt::print(stderr, "vemi: failed to start: {}\n", "no user event type is left");
    SDL_Quit();
    return 1;
  }

  std::optional<std::filesystem::path> executable;
  std::error_code error;
  if (auto path = std::filesystem::read_symlink("/proc/self/exe", error); !error) {
    executable = std::move(path);
  } else {
    log::warn("vemi", "agent status hooks off: no executable path",
              {log::field("error", core::CoreError::from_error_code(error))});
  }

  std::optional<gl::Icon> icon = window_icon();
  core::process::JoiningThread recovery = runtime_instance();
  const workbench::app::Shared shared = workbench::app::Shared::create(*store);
  updater_setup();
  std::vector<FallbackFont> fallback_fonts = find_fallback_fonts();
  shared.set_controller(std::make_shared<host::ControllerWaker>(*proxy));

  std::unique_ptr<lifecycle::SignalHandling> signals;
  {
    host::App app(host::AppParts{*proxy, std::make_unique<host::SharedController>(shared),
                                 std::move(executable), project, std::move(icon),
                                 std::move(fallback_fonts)});
    signals = lifecycle::handle_signals(*proxy);
    app.run();
  }
  SDL_Quit();
  // The recovery sweep ends before the instance's own folder is removed.
  recovery.join();
  lifecycle::finish();
  return 0;
}

}  // namespace vem::native
