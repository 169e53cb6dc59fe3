#pragma once

// The window's share of the Project Explorer: the model of the open project,
// the file clipboard of Cut Files and Copy Files, the text waiting for the
// system clipboard, the filter field's focus request and the last file the
// automatic reveal showed. Owned by the Workbench on the UI thread.

#include <optional>
#include <string>

#include "workbench/explorer/explorer.h"
#include "workbench/explorer/explorer_commands.h"
#include "workbench/explorer/listing_job.h"
#include "workbench/session/message.h"

namespace vem::workbench::session {

using explorer::FileClipboard;

struct WindowExplorer {
  std::optional<explorer::Explorer> model;  // none while no project is open
  std::optional<FileClipboard> file_clipboard;
  // Taken by the window shell during its next frame.
  std::optional<std::string> clipboard_out;
  // Taken by the explorer panel on its next frame with a project open.
  bool filter_focus_request = false;
  std::optional<std::string> last_revealed;
};

// The boxed payload of a DirListed message.
struct DirListedPayload final : SeamPayload {
  explicit DirListedPayload(explorer::DirListed listed) : answer(std::move(listed)) {}
  explorer::DirListed answer;
};

}  // namespace vem::workbench::session
