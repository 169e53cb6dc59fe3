#include "native/host/basic_window.h"

#include <imgui.h>

#include "core/workspace/canonical_path.h"

namespace vem::native::host {
namespace {

class BasicWindow : public WindowClient {
 public:
  BasicWindow(WindowId id, std::optional<std::string> name) : id_(id), name_(std::move(name)) {}

  WindowId id() const override { return id_; }
  std::optional<std::string> workspace_name() const override { return name_; }
  void frame(desktop::Desktop&, bool close_requested) override {
    if (close_requested) close_ = true;
    // The window's name, faint in the middle: the root view takes this place.
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const std::string text = name_.value_or("vemi");
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    ImGui::GetBackgroundDrawList()->AddText(
        ImVec2(viewport->Pos.x + (viewport->Size.x - size.x) / 2,
               viewport->Pos.y + (viewport->Size.y - size.y) / 2),
        IM_COL32(140, 146, 160, 255), text.c_str());
  }
  bool close_flag() const override { return close_; }
  int theme_id() const override { return 1; }
  std::array<float, 4> background() const override { return {0.118f, 0.125f, 0.149f, 1.0f}; }
  void process() override {}
  bool take_attention() override { return false; }
  void quit() override { close_ = true; }
  void shutdown() override {}

 private:
  WindowId id_;
  std::optional<std::string> name_;
  bool close_ = false;
};

}  // namespace

BasicController::BasicController(core::config::ConfigStore store) : state_(store.load_state()) {}

std::vector<std::string> BasicController::open_projects() {
  return state_.open_projects;
}

std::optional<core::config::WindowGeometry> BasicController::window_geometry(
    const std::filesystem::path& folder) {
  for (const core::config::RecentProject& project : state_.recent_projects) {
    if (project.path == folder.string()) return project.window;
  }
  return std::nullopt;
}

std::unique_ptr<WindowClient> BasicController::open(WindowSetup setup) {
  const WindowId id = ++last_id_;
  std::optional<std::string> name;
  std::optional<std::filesystem::path> open;
  if (setup.folder) {
    std::error_code error;
    if (std::filesystem::is_directory(*setup.folder, error)) {
      auto canonical = core::workspace::dunce_canonicalize(*setup.folder);
      open = canonical ? *canonical : *setup.folder;
      name = open->filename().string();
    }
  }
  windows_[id] = open;
  return std::make_unique<BasicWindow>(id, std::move(name));
}

std::optional<WindowId> BasicController::window_of(const std::filesystem::path& folder) {
  auto canonical = core::workspace::dunce_canonicalize(folder);
  if (!canonical) return std::nullopt;
  for (const auto& [id, open] : windows_)
    if (open == *canonical) return id;
  return std::nullopt;
}

std::optional<WindowId> BasicController::next_window(WindowId after) {
  if (windows_.size() < 2) return std::nullopt;
  auto it = windows_.upper_bound(after);
  if (it == windows_.end()) it = windows_.begin();
  return it->first == after ? std::nullopt : std::optional<WindowId>(it->first);
}

void BasicController::remove_window(WindowId id,
                                    const std::optional<core::config::WindowGeometry>&) {
  windows_.erase(id);
}

}  // namespace vem::native::host
