#include "core/config/app_state.h"

#include <algorithm>
#include <chrono>

#include "core/config/config_store.h"
#include "core/config/file_names.h"
#include "core/json/fields.h"

namespace vem::core::config {
namespace {

std::uint64_t unix_seconds_now() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

template <typename T, typename Same>
void erase_all(std::vector<T>& list, Same same) {
  list.erase(std::remove_if(list.begin(), list.end(), same), list.end());
}

}  // namespace

template <json::RecordOf<LayoutState> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("sidebarVisible", self.sidebar_visible);
  visit("sidebarWidth", self.sidebar_width);
  visit("panelVisible", self.panel_visible);
  visit("panelHeight", self.panel_height);
  visit("panelMaximized", self.panel_maximized);
  visit("activeTool", self.active_tool);
  visit("agentsVisible", self.agents_visible);
  visit("agentsWidth", self.agents_width);
}

template <json::RecordOf<AppState> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("layout", self.layout);
  visit("recentWorkspaces", self.recent_workspaces);
  visit("lastWorkspace", self.last_workspace);
  visit("recentProjects", self.recent_projects);
  visit("openProjects", self.open_projects);
}

Status read_json(const json::Node& node, LayoutState& out) {
  return json::read_fields(node, out, "LayoutState");
}

json::Value to_json(const LayoutState& layout) {
  return json::write_fields(layout);
}

template <json::RecordOf<WindowGeometry> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("x", self.x, json::Key::Required);
  visit("y", self.y, json::Key::Required);
  visit("width", self.width, json::Key::Required);
  visit("height", self.height, json::Key::Required);
  visit("maximized", self.maximized);
}

Status read_json(const json::Node& node, WindowGeometry& out) {
  return json::read_fields(node, out, "WindowGeometry");
}

json::Value to_json(const WindowGeometry& window) {
  return json::write_fields(window);
}

template <json::RecordOf<RecentProject> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("path", self.path, json::Key::Required);
  visit("name", self.name, json::Key::OmitEmpty);
  visit("lastOpened", self.last_opened);
  visit("window", self.window, json::Key::OmitEmpty);
}

Status read_json(const json::Node& node, RecentProject& out) {
  return json::read_fields(node, out, "RecentProject");
}

json::Value to_json(const RecentProject& project) {
  return json::write_fields(project);
}

Status read_json(const json::Node& node, AppState& out) {
  return json::read_fields(node, out, "AppState");
}

json::Value to_json(const AppState& state) {
  return json::write_fields(state);
}

void AppState::touch_recent(std::string_view path) {
  erase_all(recent_workspaces, [path](const std::string& entry) { return entry == path; });
  recent_workspaces.insert(recent_workspaces.begin(), std::string(path));
  if (recent_workspaces.size() > kMostRecentWorkspaces) {
    recent_workspaces.resize(kMostRecentWorkspaces);
  }
  last_workspace = std::string(path);

  RecentProject touched;
  touched.path = std::string(path);
  const auto earlier = std::find_if(recent_projects.begin(), recent_projects.end(),
                                    [path](const RecentProject& p) { return p.path == path; });
  if (earlier != recent_projects.end()) {
    touched.name = earlier->name;
    touched.window = earlier->window;
  }
  erase_all(recent_projects, [path](const RecentProject& p) { return p.path == path; });
  touched.last_opened = unix_seconds_now();
  recent_projects.insert(recent_projects.begin(), std::move(touched));
  if (recent_projects.size() > kMostRecentProjects) recent_projects.resize(kMostRecentProjects);
}

void AppState::remove_recent(std::string_view path) {
  erase_all(recent_projects, [path](const RecentProject& p) { return p.path == path; });
  erase_all(recent_workspaces, [path](const std::string& entry) { return entry == path; });
  erase_all(open_projects, [path](const std::string& entry) { return entry == path; });
  if (last_workspace == path) last_workspace.reset();
}

AppState ConfigStore::load_state() const {
  AppState state = load<AppState>(kStateFile);
  // Older files knew only the recent workspaces and the last one.
  if (state.recent_projects.empty()) {
    for (const std::string& path : state.recent_workspaces) {
      state.recent_projects.emplace_back().path = path;
    }
  }
  if (state.open_projects.empty() && state.last_workspace) {
    state.open_projects.push_back(*state.last_workspace);
  }
  return state;
}

Status ConfigStore::save_state(const AppState& state) const {
  return save(kStateFile, state);
}

}  // namespace vem::core::config
