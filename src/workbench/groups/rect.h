#pragma once

// A rectangle of the editor area in points: origin and size.

namespace vem::workbench::groups {

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace vem::workbench::groups
