#include "native/host/app.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include <fmt/format.h>

#include "core/log/log.h"
#include "core/workspace/canonical_path.h"
#include "native/host/window_placement.h"

namespace vem::native::host {
namespace {

constexpr std::string_view kTarget = "vemi::host";
constexpr auto kMinimizedHoldOff = std::chrono::milliseconds(200);

std::string project_text(const std::optional<std::filesystem::path>& folder) {
  return folder ? folder->string() : std::string("none");
}

// The SDL window an input or window event belongs to; 0 for none.
std::uint32_t window_of_event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return event.key.windowID;
    case SDL_TEXTEDITING:
      return event.edit.windowID;
    case SDL_TEXTINPUT:
      return event.text.windowID;
    case SDL_MOUSEMOTION:
      return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID;
    case SDL_MOUSEWHEEL:
      return event.wheel.windowID;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPBEGIN:
    case SDL_DROPCOMPLETE:
      return event.drop.windowID;
    default:
      return 0;
  }
}

}  // namespace

std::string debug_text(const HostRequest& request) {
  return std::visit(
      [](const auto& r) -> std::string {
        using T = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<T, NewWindowRequest>) {
          return r.folder ? fmt::format("NewWindow({})", r.folder->string()) : "NewWindow(none)";
        } else if constexpr (std::is_same_v<T, FocusRequest>) {
          return fmt::format("Focus({})", r.window);
        } else if constexpr (std::is_same_v<T, CloseRequest>) {
          return fmt::format("Close({})", r.window);
        } else if constexpr (std::is_same_v<T, NextWindowRequest>) {
          return fmt::format("NextWindow({})", r.after);
        } else {
          return "Quit";
        }
      },
      request);
}

App::App(AppParts parts)
    : parts_(std::move(parts)),
      start_project_(parts_.start_project ? StartProject::WithFolder
                                          : StartProject::WithoutFolder) {}

App::~App() = default;

void App::run() {
  start();
  while (!exit_) {
    const std::optional<Clock::time_point> wake = schedule();
    if (exit_) break;
    SDL_Event event;
    int got = 0;
    if (!wake) {
      got = SDL_WaitEvent(&event);
    } else {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - Clock::now()).count();
      got = SDL_WaitEventTimeout(&event, static_cast<int>(std::clamp<long long>(left, 0, INT_MAX)));
    }
    if (!got) continue;
    handle(event);
    while (!exit_ && SDL_PollEvent(&event))
      handle(event);
  }
  exiting();
}

void App::start() {
  if (start_project_ == StartProject::Taken) return;
  const bool with_folder = start_project_ == StartProject::WithFolder;
  start_project_ = StartProject::Taken;

  std::vector<std::filesystem::path> folders;
  if (with_folder) {
    folders.push_back(*parts_.start_project);
  } else {
    for (const std::string& path : parts_.controller->open_projects()) {
      std::error_code error;
      if (std::filesystem::is_directory(path, error)) {
        folders.emplace_back(path);
      } else {
        core::log::info(kTarget, "project to reopen no longer exists",
                        {core::log::field("path", path)});
      }
    }
  }
  if (folders.empty()) {
    open_window(std::nullopt);
  } else {
    for (const auto& folder : folders)
      open_window(folder);
  }
  if (windows_.empty()) {
    std::fputs("vemi: no window could be opened\n", stderr);
    exit_ = true;
    return;
  }
  parts_.controller->started();
}

void App::open_window(const std::optional<std::filesystem::path>& folder) {
  std::optional<core::config::WindowGeometry> saved;
  if (folder) {
    if (auto canonical = core::workspace::canonical_path(*folder)) {
      saved = parts_.controller->window_geometry(*canonical);
    }
  }
  std::optional<core::config::WindowGeometry> last;
  if (!windows_.empty()) last = windows_.back()->geometry;
  gl::WindowAttributes attributes = placement(saved, last);
  attributes.icon = parts_.icon ? &*parts_.icon : nullptr;

  auto created = gl::create_window(gl_, attributes);
  if (!created) {
    core::log::error(kTarget, "window not opened",
                     {core::log::field("error", created.error()),
                      core::log::field("project", project_text(folder))});
    return;
  }
  const bool es = created->gl.es();
  auto window = window::HostWindow::create(created->window, std::move(created->gl));
  if (!window) {
    SDL_DestroyWindow(created->window);
    core::log::error(kTarget, "window not opened",
                     {core::log::field("error", window.error()),
                      core::log::field("project", project_text(folder))});
    return;
  }
  window::HostWindow& host = **window;
  host.client = parts_.controller->open(
      WindowSetup{folder, RepaintWaker(parts_.proxy, host.sdl_id(), host.passes()),
                  parts_.executable, parts_.fallback_fonts});
  core::log::info(kTarget, "window opened",
                  {core::log::field("window", host.client->id()),
                   core::log::field("project", project_text(folder)),
                   core::log::field("api", es ? "OpenGL ES" : "OpenGL")});
  host.geometry = saved;
  host.next_repaint = Clock::now();
  windows_.push_back(std::move(*window));
}

void App::focus(WindowId id) {
  for (const auto& window : windows_) {
    if (window->client->id() != id) continue;
    SDL_RestoreWindow(window->sdl());
    SDL_RaiseWindow(window->sdl());
    return;
  }
}

window::HostWindow* App::find_sdl(std::uint32_t sdl_id) {
  for (const auto& window : windows_)
    if (window->sdl_id() == sdl_id) return window.get();
  return nullptr;
}

void App::handle(const SDL_Event& event) {
  if (const std::optional<UserEvent> user = parts_.proxy.decode(event)) {
    handle_user_event(*user);
    return;
  }
  if (event.type == SDL_WINDOWEVENT) {
    handle_window_event(event);
    return;
  }
  // Input for one window; the rest (device events, the quit SDL makes when
  // the last window goes) is not ours to act on.
  const std::uint32_t id = window_of_event(event);
  window::HostWindow* window = id ? find_sdl(id) : nullptr;
  if (!window) return;
  window->gather(event);
  window->next_repaint = Clock::now();
  if (window->closing) reap();
}

void App::handle_window_event(const SDL_Event& event) {
  window::HostWindow* window = find_sdl(event.window.windowID);
  if (!window) return;
  const Clock::time_point now = Clock::now();
  switch (event.window.event) {
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // On X11 the surface follows the window; the painter reads the new size.
      (void)window->gl().make_current();
      window->gather(event);
      window->next_repaint = now;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      window->request_close();
      window->next_repaint = now;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      window->pass(false);
      break;
    default:
      window->gather(event);
      window->next_repaint = now;
      break;
  }
  if (window->closing) reap();
}

void App::handle_user_event(const UserEvent& event) {
  if (const auto* repaint = std::get_if<RepaintEvent>(&event)) {
    window::HostWindow* window = find_sdl(repaint->window);
    if (!window) return;
    const std::uint64_t pass = window->passes()->load();
    if (pass != repaint->pass && pass != repaint->pass + 1) return;  // stale
    window->next_repaint = window->next_repaint ? std::min(*window->next_repaint, repaint->deadline)
                                                : repaint->deadline;
  } else if (const auto* accessibility = std::get_if<AccessibilityEvent>(&event)) {
    if (window::HostWindow* window = find_sdl(accessibility->window)) {
      window->next_repaint = Clock::now();
    }
  } else if (std::holds_alternative<WakeControllerEvent>(event)) {
    controller();
  } else if (const auto* signal = std::get_if<SignalEvent>(&event)) {
    core::log::info(kTarget, "quitting on a signal", {core::log::field("signal", signal->signal)});
    parts_.controller->drop_update_restart();
    signalled_ = true;
    exit_ = true;
  }
}

void App::controller() {
  for (const HostRequest& request : parts_.controller->take_requests()) {
    core::log::debug(kTarget, "window request", {core::log::field("request", debug_text(request))});
    if (const auto* open = std::get_if<NewWindowRequest>(&request)) {
      std::optional<WindowId> existing;
      if (open->folder) existing = parts_.controller->window_of(*open->folder);
      if (existing) {
        focus(*existing);
      } else {
        open_window(open->folder);
      }
    } else if (const auto* to_focus = std::get_if<FocusRequest>(&request)) {
      focus(to_focus->window);
    } else if (const auto* close = std::get_if<CloseRequest>(&request)) {
      for (const auto& window : windows_) {
        if (window->client->id() == close->window) {
          window->closing = true;
          break;
        }
      }
    } else if (const auto* next = std::get_if<NextWindowRequest>(&request)) {
      if (const auto other = parts_.controller->next_window(next->after)) focus(*other);
    } else {
      for (const auto& window : windows_) {
        window->client->quit();
        window->next_repaint = Clock::now();
      }
    }
  }
  for (const auto& window : windows_) {
    if (window->closing) continue;
    window->client->process();
    if (window->client->take_attention()) SDL_FlashWindow(window->sdl(), SDL_FLASH_UNTIL_FOCUSED);
  }
}

std::optional<Clock::time_point> App::schedule() {
  const Clock::time_point now = Clock::now();
  std::optional<Clock::time_point> earliest;
  // Passes never add or remove windows; closed ones go in the reap below.
  for (std::size_t i = 0; i < windows_.size(); ++i) {
    window::HostWindow& window = *windows_[i];
    if (window.next_repaint && *window.next_repaint <= now &&
        !(window.minimized_until && *window.minimized_until > now)) {
      window.minimized_until.reset();
      if (!window.shown && !window.visible()) {
        window.pass(false);
      } else if (window.minimized()) {
        window.pass(true);
        window.minimized_until = now + kMinimizedHoldOff;
      } else {
        window.pass(false);
      }
    }
    if (window.next_repaint) {
      const Clock::time_point wake = window.minimized_until
                                         ? std::max(*window.next_repaint, *window.minimized_until)
                                         : *window.next_repaint;
      earliest = earliest ? std::min(*earliest, wake) : wake;
    }
  }
  reap();
  return earliest;
}

void App::reap() {
  for (auto it = windows_.begin(); it != windows_.end();) {
    if (!(*it)->closing) {
      ++it;
      continue;
    }
    std::unique_ptr<window::HostWindow> window = std::move(*it);
    it = windows_.erase(it);
    const WindowId id = window->client->id();
    core::log::info(kTarget, "window closed", {core::log::field("window", id)});
    parts_.controller->remove_window(id, window->geometry);
    window->client->shutdown();
    window->release_painter();
  }
  if (windows_.empty() && start_project_ == StartProject::Taken && !exit_) {
    core::log::info(kTarget, "last window closed");
    exit_ = true;
  }
}

void App::exiting() {
  core::log::info(kTarget, "shutting down");
  parts_.controller->set_quitting();
  std::vector<std::unique_ptr<window::HostWindow>> windows = std::move(windows_);
  windows_.clear();
  for (auto& window : windows) {
    parts_.controller->remove_window(window->client->id(), window->geometry);
    if (signalled_) window->client->rescue_unsaved();
    window->client->shutdown();
    window->release_painter();
    window.reset();
  }
  // Threads that post from now on find the loop closed.
  parts_.proxy.close();
}

}  // namespace vem::native::host
