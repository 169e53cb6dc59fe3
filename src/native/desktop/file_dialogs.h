#pragma once

// File dialogs through the desktop portal's file chooser
// (org.freedesktop.portal.FileChooser on the session bus, over GDBus). Each
// dialog runs on a thread of its own ("folder-dialog" or "file-dialog") with
// its own bus connection, waits for the user and answers the chosen path, or
// none when the user cancels or no portal can show the dialog. The dialogs
// have no parent window and no starting folder. A thread that cannot start
// answers none at once, so the request never waits for ever. The threads
// belong to the starter's owner; a DialogStop ends the dialogs still open
// when that owner goes.

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "native/desktop/answer.h"
#include "native/desktop/glib_types.h"
#include "native/desktop/helper_thread.h"

namespace vem::native::desktop {

using PathAnswer = Answer<std::optional<std::filesystem::path>>;

// Ends the dialogs of one owner that are still open, so that their threads
// can be joined: a dialog stopped answers none, and the portal is asked to
// close it. A dialog that starts after the stop answers none at once.
class DialogStop {
 public:
  DialogStop();
  ~DialogStop();
  DialogStop(const DialogStop&) = delete;
  DialogStop& operator=(const DialogStop&) = delete;

  // Callable from any thread.
  void stop();

  // For the dialog's thread: its loop's context is woken by the stop between
  // `enter` (false once stopped) and `leave`.
  bool enter(GMainContext* context);
  void leave(GMainContext* context);
  bool stopped() const;
  // Cancelled by the stop: the dialog's calls to the bus give up.
  GCancellable* cancellable() const { return cancellable_; }

 private:
  mutable std::mutex mutex_;
  bool stopped_ = false;
  std::vector<GMainContext*> contexts_;
  GCancellable* cancellable_;
};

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

// Shows the dialog on the calling thread and waits for the answer, or for
// `stop` (none: only the answer ends the wait).
std::optional<std::filesystem::path> run_portal_dialog(const DialogRequest& request,
                                                       DialogStop* stop = nullptr);

void pick_folder(PathAnswer answer, ThreadStarter start = core::process::process_starter(),
                 std::shared_ptr<DialogStop> stop = nullptr);
void pick_file(std::string title, PathAnswer answer,
               ThreadStarter start = core::process::process_starter(),
               std::shared_ptr<DialogStop> stop = nullptr);
void pick_file_of_type(std::string title, std::string filter_name,
                       std::vector<std::string> extensions, PathAnswer answer,
                       ThreadStarter start = core::process::process_starter(),
                       std::shared_ptr<DialogStop> stop = nullptr);
void save_file(std::string title, std::string file_name, PathAnswer answer,
               ThreadStarter start = core::process::process_starter(),
               std::shared_ptr<DialogStop> stop = nullptr);

// The common routine of the three file dialogs (thread "file-dialog").
void file_dialog(DialogRequest request, PathAnswer answer,
                 ThreadStarter start = core::process::process_starter(),
                 std::shared_ptr<DialogStop> stop = nullptr);

}  // namespace vem::native::desktop
