#pragma once

// The desktop services of one window, in the order of the session core's
// `Platform` operations, which DesktopPlatform implements over this class. Every
// operation is called on the UI thread and returns at once; the slow ones
// answer later, exactly once, from their own threads (the clipboard and the
// primary selection answer at once, through SDL, on the UI thread). Those
// threads belong to the window's services: when they go, the dialogs still
// open are ended (answering none) and every thread is joined.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/error/core_error.h"
#include "core/process/thread_set.h"
#include "native/desktop/answer.h"
#include "native/desktop/file_dialogs.h"
#include "native/desktop/system_fonts.h"
#include "native/desktop/trash.h"

namespace vem::native::desktop {

class Desktop {
 public:
  Desktop() = default;
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  void pick_folder(PathAnswer answer);
  void read_clipboard(Answer<std::optional<std::string>> answer);
  core::Status open_url(const std::string& url);
  void load_font_family(std::vector<std::string> names,
                        Answer<std::optional<FontFamilyData>> answer);
  void load_fallback_font(Answer<std::optional<FontFace>> answer);
  void trash(std::filesystem::path path, Answer<TrashOutcome> answer);
  core::Status reveal(const std::filesystem::path& path);
  void set_primary_selection(const std::string& text);
  void read_primary_selection(Answer<std::optional<std::string>> answer);
  void pick_file(std::string title, PathAnswer answer);
  void pick_file_of_type(std::string title, std::string filter_name,
                         std::vector<std::string> extensions, PathAnswer answer);
  void save_file(std::string title, std::string file_name, PathAnswer answer);

 private:
  // The window's trash worker: started on the first request, and finishing
  // its queue (and joined) when the window goes.
  TrashWorker trash_;
  std::shared_ptr<DialogStop> dialogs_ = std::make_shared<DialogStop>();
  core::process::ThreadSet helpers_;
};

}  // namespace vem::native::desktop
