#pragma once

// The rows of the explorer tree: what one frame's painting is given and what
// it reports, and the painter that draws the rows inside the scroll area's
// visible part.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <imgui.h>

#include "workbench/explorer/explorer.h"
#include "workbench/git/git_state.h"

namespace vem::ui::explorer {

struct TreeFrame {
  // In.
  std::size_t row_count = 0;
  // The names of the sessions that edited each file.
  std::unordered_map<std::string, std::vector<std::string>> edited_by;
  std::vector<std::string> cut_paths;  // the file clipboard's paths while it holds a cut
  bool focused = false;
  bool dragging = false;
  bool file_icons = true;
  std::optional<std::string> drop_target;
  // The project's git decorations; none without a git state.
  const workbench::git::Decorations* git = nullptr;
  // Out.
  std::optional<ImVec2> content_origin;
  bool clicked_in_tree = false;
  std::optional<std::string> drag_started;
  std::optional<std::pair<std::string, bool>> menu_request;  // (path, is folder)
  std::optional<std::string> double_clicked;
  std::optional<std::pair<std::string, bool>> clicked;  // (path, is folder)
};

// The colour of a row's name for git: a folder holding changes, or the mark
// of a changed file; none for a row git has nothing to say about.
std::optional<ImU32> git_colour(const workbench::git::Decorations& git, const std::string& path,
                                bool folder);

// Whether a row's entry is cut: a cut path equals it or holds it.
bool is_cut(const std::vector<std::string>& cut_paths, const std::string& path);

// The body of the scroll area: paints the visible rows of the model (whose
// rows are up to date) and fills the frame's outputs. Reads the model only.
void paint_rows(TreeFrame& frame, const workbench::explorer::Explorer& model);

}  // namespace vem::ui::explorer
