#pragma once

// Which modal layers of a window are open, in the priority order that decides
// the keyboard's owner and the layer kept on top. The window fills it each
// frame from its Workbench and from the views of the subsystems that own the
// layers; a layer whose subsystem has not landed is simply never open.

#include <cstdint>
#include <optional>

namespace vem::workbench::shell {

enum class Layer : std::uint8_t {
  Dialog,
  Collision,
  About,
  Updates,
  Form,
  Settings,
  RunEditor,
  EnvEditor,
  Branches,
  BranchReport,
  History,
  Picker,
  ReplacePreview,
};

struct OpenLayers {
  bool dialog = false;
  // The default button's answer of the open dialog, when it has one.
  std::optional<std::uint8_t> dialog_default;
  bool collision = false;
  bool collision_apply_to_others = false;
  bool about = false;
  bool updates = false;
  bool form = false;
  bool settings = false;
  // The key bindings page waits for a chord: Escape belongs to it.
  bool settings_capturing = false;
  bool run_editor = false;
  bool env_editor = false;
  bool branches = false;
  bool branch_report = false;
  bool history = false;
  bool picker = false;
  bool replace_preview = false;

  // The first open layer in priority order.
  std::optional<Layer> top() const;
  bool any() const { return top().has_value(); }
};

}  // namespace vem::workbench::shell
