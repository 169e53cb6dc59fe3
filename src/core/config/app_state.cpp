#include "core/config/app_state.h"

namespace vem::core::config {

Status read_json(const json::Node& node, LayoutState& out) {
  json::Record record(node, "LayoutState");
  record.field("sidebarVisible", out.sidebar_visible)
      .field("sidebarWidth", out.sidebar_width)
      .field("panelVisible", out.panel_visible)
      .field("panelHeight", out.panel_height)
      .field("panelMaximized", out.panel_maximized)
      .field("activeTool", out.active_tool)
      .field("agentsVisible", out.agents_visible)
      .field("agentsWidth", out.agents_width);
  return record.finish();
}

json::Value to_json(const LayoutState& layout) {
  json::Object object;
  object.add("sidebarVisible", layout.sidebar_visible);
  object.add("sidebarWidth", layout.sidebar_width);
  object.add("panelVisible", layout.panel_visible);
  object.add("panelHeight", layout.panel_height);
  object.add("panelMaximized", layout.panel_maximized);
  object.add("activeTool", layout.active_tool);
  object.add("agentsVisible", layout.agents_visible);
  object.add("agentsWidth", layout.agents_width);
  return object;
}

}  // namespace vem::core::config
