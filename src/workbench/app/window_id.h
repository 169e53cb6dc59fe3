#pragma once

// Window ids and the requests a window makes of the host.

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace vem::workbench::app {

// Given out from 1 upwards by Shared::add_window and never reused in a process.
struct WindowId {
  std::uint64_t value = 0;

  friend auto operator<=>(const WindowId&, const WindowId&) = default;
};

// "WindowId(3)".
std::string debug_text(WindowId id);

namespace request {
// Open a folder (focusing the window that shows it already) or an empty window.
struct NewWindow {
  std::optional<std::filesystem::path> folder;
};
struct Focus {
  WindowId window;
};
struct Close {
  WindowId window;
};
struct NextWindow {
  WindowId window;
};
struct Quit {};
}  // namespace request

// What a window asks of the host, in the order the host knows them.
using AppRequest = std::variant<request::NewWindow, request::Focus, request::Close,
                                request::NextWindow, request::Quit>;

// The variant's name, then (except for Quit) its payload in parentheses; the
// host logs it.
std::string debug_text(const AppRequest& request);

}  // namespace vem::workbench::app
