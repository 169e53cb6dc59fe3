#pragma once

// The built-in line icons. No image files: each icon is a short list of vector
// shapes on a 16 by 16 unit grid (y downwards), stroked in one colour at any
// size, so it stays crisp at every scale. Path data are parsed and flattened
// on every draw; they are short, which keeps that cheap.

#include <cstdint>
#include <string_view>
#include <vector>

#include "imgui.h"

namespace vem::ui::shell {

enum class Icon : std::uint8_t {
  Folder,
  FolderOpen,
  File,
  Search,
  Branch,
  GitHub,
  Spark,
  Settings,
  Terminal,
  Close,
  Plus,
  ChevronLeft,
  ChevronRight,
  ChevronDown,
  Menu,
  Maximize,
  Restore,
  Minimize,
  Refresh,
  PullRequest,
  Warning,
  List,
  Eye,
  ArrowDownLeft,
  Commit,
  ArrowUpRight,
  Pin,
  Bookmark,
  Device,
  Pause,
  Play,
  Trash,
  Download,
  ChevronsDown,
  Copy,
  Stop,
  Collapse,
  Locate,
  Filter,
  Checklist,
  Debug,
  StepOver,
  StepInto,
  StepOut,
  Flask,
};
inline constexpr std::size_t kIconCount = 45;

// One subpath of path data as a polyline, in the path's own units.
struct Polyline {
  std::vector<ImVec2> points;
  bool closed = false;

  friend bool operator==(const Polyline&, const Polyline&) = default;
};

// Flattens SVG path data (the commands M L H V C S A Z, absolute in upper
// case and relative in lower case, arguments repeating as in SVG). Cubic
// curves become 8 segments; arcs one segment per 15 degrees of sweep, rounded
// up, at least 2. Any other command letter ends the data there. Subpaths of a
// single point are dropped.
std::vector<Polyline> flatten_path(std::string_view data);

// One stroke of a placed icon, in points.
struct Stroke {
  enum class Kind : std::uint8_t { Polyline, Circle, Rect };
  Kind kind = Kind::Polyline;
  std::vector<ImVec2> points;  // Polyline
  bool closed = false;         // Polyline
  ImVec2 centre;               // Circle
  float radius = 0.0f;         // Circle
  ImVec2 min, max;             // Rect
  float rounding = 0.0f;       // Rect: whole points, 0 to 255
};

// The icon's strokes in a square of side `size` whose top-left corner is
// `origin` (one grid unit is size / 16).
std::vector<Stroke> strokes_of(Icon icon, ImVec2 origin, float size);
// The stroke width of an icon of that size: 1.3 grid units.
float stroke_width(float size);

// Draws the icon in the square of side `size` at `origin` (top-left), every
// shape outlined, never filled. Nothing is clipped here.
void draw_icon(ImDrawList* list, Icon icon, ImVec2 origin, float size, ImU32 colour);
// Draws the icon centred in the rectangle; a rectangle smaller than `size`
// overflows evenly on every side.
void paint(ImDrawList* list, ImVec2 rect_min, ImVec2 rect_max, Icon icon, ImU32 colour, float size);

}  // namespace vem::ui::shell
