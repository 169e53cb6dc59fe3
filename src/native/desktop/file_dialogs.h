#pragma once

// File dialogs through the desktop portal's file chooser
// (org.freedesktop.portal.FileChooser on the session bus, over GDBus). Each
// dialog runs on a thread of its own ("folder-dialog" or "file-dialog") with
// its own bus connection, waits for the user and answers the chosen path, or
// none when the user cancels or no portal can show the dialog. The dialogs
// have no parent window and no starting folder. A thread that cannot start
// answers none at once, so the request never waits for ever.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "native/desktop/answer.h"
#include "native/desktop/helper_thread.h"

namespace vem::native::desktop {

using PathAnswer = Answer<std::optional<std::filesystem::path>>;

// What one dialog asks the portal.
struct DialogRequest {
  enum class Kind { OpenFolder, OpenFile, Save };
  Kind kind = Kind::OpenFile;
  std::string title;
  // One filter when set: its name and its extensions as given (no dot).
  std::optional<std::string> filter_name;
  std::vector<std::string> extensions;
  std::string file_name;  // the proposed name of a save dialog
};

// Shows the dialog on the calling thread and waits for the answer.
std::optional<std::filesystem::path> run_portal_dialog(const DialogRequest& request);

void pick_folder(PathAnswer answer, ThreadStarter start = core::process::start_detached);
void pick_file(std::string title, PathAnswer answer);
void pick_file_of_type(std::string title, std::string filter_name,
                       std::vector<std::string> extensions, PathAnswer answer);
void save_file(std::string title, std::string file_name, PathAnswer answer);

// The common routine of the three file dialogs (thread "file-dialog").
void file_dialog(DialogRequest request, PathAnswer answer,
                 ThreadStarter start = core::process::start_detached);

}  // namespace vem::native::desktop
