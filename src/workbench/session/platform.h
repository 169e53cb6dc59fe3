#pragma once

// Everything a window needs of the desktop. The host implements it and lends
// it to the window while it draws a frame; it is used only on the UI thread.
// Operations that take time answer once through their Reply, from the
// platform's own threads, and never block the caller.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "workbench/session/fonts.h"
#include "workbench/session/reply.h"

namespace vem::workbench::session {

// Success, or the error's text.
using Outcome = std::optional<std::string>;
using PathReply = Reply<std::optional<std::filesystem::path>>;
using TextReply = Reply<std::optional<std::string>>;

class Platform {
 public:
  virtual ~Platform() = default;

  virtual void pick_folder(PathReply reply) = 0;
  virtual void read_clipboard(TextReply reply) = 0;
  virtual Outcome open_url(const std::string& url) = 0;
  virtual void load_font_family(std::vector<std::string> candidates,
                                Reply<std::optional<FontFamilyData>> reply) = 0;
  virtual void load_fallback_font(Reply<std::optional<FontFace>> reply) = 0;
  virtual void trash(std::filesystem::path path, Reply<Outcome> reply) = 0;
  virtual Outcome reveal(const std::filesystem::path& path) = 0;
  virtual void set_primary_selection(std::string text) = 0;
  virtual void read_primary_selection(TextReply reply) = 0;
  virtual void pick_file(std::string title, PathReply reply) = 0;
  virtual void pick_file_of_type(std::string title, std::string type_name,
                                 std::vector<std::string> extensions, PathReply reply) = 0;
  virtual void save_file(std::string title, std::string suggested_name, PathReply reply) = 0;
};

}  // namespace vem::workbench::session
