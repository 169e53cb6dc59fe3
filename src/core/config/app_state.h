#pragma once

// Records of "state.json", the application state file.

#include <cstdint>
#include <string>

#include "core/error/core_error.h"
#include "core/json/read.h"
#include "core/json/value.h"

namespace vem::core::config {

// The tool-window layout; the default for new windows in "state.json", and
// per project in the project's saved view state.
struct LayoutState {
  bool sidebar_visible = true;
  std::uint32_t sidebar_width = 280;
  bool panel_visible = true;
  std::uint32_t panel_height = 260;
  bool panel_maximized = false;
  // The tool shown in the side panel: "project", "search", "git", "github",
  // "claude", "android" or "tests".
  std::string active_tool = "project";
  bool agents_visible = false;
  std::uint32_t agents_width = 320;

  friend bool operator==(const LayoutState&, const LayoutState&) = default;
};

// Each key missing from the object keeps its default.
Status read_json(const json::Node& node, LayoutState& out);
json::Value to_json(const LayoutState& layout);

}  // namespace vem::core::config
