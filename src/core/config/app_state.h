#pragma once

// "state.json": what the user had open and how the windows looked, across
// restarts. The shared state of the process loads it once, holds the one copy
// and saves it after each change (ConfigStore::load_state, save_state).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error/core_error.h"
#include "core/json/value.h"

namespace vem::core::json {
class Node;
}

namespace vem::core::config {

// The tool-window layout; the default for new windows here, and per project in
// the project's saved state.
struct LayoutState {
  bool sidebar_visible = true;
  std::uint32_t sidebar_width = 280;
  bool panel_visible = true;
  std::uint32_t panel_height = 260;
  bool panel_maximized = false;
  std::string active_tool = "project";
  bool agents_visible = false;
  std::uint32_t agents_width = 320;

  friend bool operator==(const LayoutState&, const LayoutState&) = default;
};

// Where a project's window was when it last closed, in the window shell's units.
struct WindowGeometry {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  bool maximized = false;

  friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

struct RecentProject {
  std::string path;
  std::optional<std::string> name;
  std::uint64_t last_opened = 0;  // Unix seconds
  std::optional<WindowGeometry> window;

  friend bool operator==(const RecentProject&, const RecentProject&) = default;
};

struct AppState {
  static constexpr std::size_t kMostRecentWorkspaces = 15;
  static constexpr std::size_t kMostRecentProjects = 50;

  LayoutState layout;
  std::vector<std::string> recent_workspaces;  // most recent first
  std::optional<std::string> last_workspace;
  std::vector<RecentProject> recent_projects;  // most recent first
  std::vector<std::string> open_projects;      // in window order

  // Records that the project at `path` was just opened: first in both recent
  // lists (keeping the name and window it had), and the last workspace.
  void touch_recent(std::string_view path);
  // Forgets the project at `path` in every list and as the last workspace.
  void remove_recent(std::string_view path);

  friend bool operator==(const AppState&, const AppState&) = default;
};

Status read_json(const json::Node& node, LayoutState& out);
json::Value to_json(const LayoutState& layout);
Status read_json(const json::Node& node, WindowGeometry& out);
json::Value to_json(const WindowGeometry& window);
Status read_json(const json::Node& node, RecentProject& out);
json::Value to_json(const RecentProject& project);
Status read_json(const json::Node& node, AppState& out);
json::Value to_json(const AppState& state);

}  // namespace vem::core::config
