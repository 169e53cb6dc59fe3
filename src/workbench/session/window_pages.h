#pragma once

// The pages that cover a project window: About, the updates page and the
// Settings dialog. Commands open them; their views close them.

#include <cstdint>
#include <optional>

namespace vem::workbench::session {

struct WindowPages {
  bool about = false;
  bool updates = false;
  // The Settings dialog's page while it is open: 0 the first page, 2 key
  // bindings, 3 External Agents.
  std::optional<std::uint8_t> settings;
};

}  // namespace vem::workbench::session
