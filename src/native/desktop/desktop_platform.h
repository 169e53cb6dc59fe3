#pragma once

// The session core's `Platform` over one window's desktop services, lent to
// the window's Workbench while its frame runs: each reply becomes the
// service's one-shot answer, and the desktop's records and results become the
// session core's.

#include "native/desktop/desktop.h"
#include "workbench/session/platform.h"

namespace vem::native::desktop {

class DesktopPlatform final : public workbench::session::Platform {
 public:
  explicit DesktopPlatform(Desktop& desktop) : desktop_(desktop) {}

  void pick_folder(workbench::session::PathReply reply) override;
  void read_clipboard(workbench::session::TextReply reply) override;
  workbench::session::Outcome open_url(const std::string& url) override;
  void load_font_family(
      std::vector<std::string> candidates,
      workbench::session::Reply<std::optional<workbench::session::FontFamilyData>> reply) override;
  void load_fallback_font(
      workbench::session::Reply<std::optional<workbench::session::FontFace>> reply) override;
  void trash(std::filesystem::path path,
             workbench::session::Reply<workbench::session::Outcome> reply) override;
  workbench::session::Outcome reveal(const std::filesystem::path& path) override;
  void set_primary_selection(std::string text) override;
  void read_primary_selection(workbench::session::TextReply reply) override;
  void pick_file(std::string title, workbench::session::PathReply reply) override;
  void pick_file_of_type(std::string title, std::string type_name,
                         std::vector<std::string> extensions,
                         workbench::session::PathReply reply) override;
  void save_file(std::string title, std::string suggested_name,
                 workbench::session::PathReply reply) override;

 private:
  Desktop& desktop_;
};

}  // namespace vem::native::desktop
