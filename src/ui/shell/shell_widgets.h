#pragma once

// The small widgets the shell's frame is drawn with: text placed by its
// vertical centre, text shortened to a width, flat toolbar buttons, filled
// text buttons, menu rows, separators and headings. Where a line icon
// belongs, the shell writes a short text label in its place.

#include <optional>
#include <string>
#include <string_view>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/shell/icons.h"

namespace vem::ui::shell {

// Text sizes in points.
inline constexpr float kSmallText = 12.5f;
inline constexpr float kBodyText = 13.5f;

float text_width(std::string_view text, float size);
// The text whole when it fits `width`, else its longest prefix that fits with
// an ellipsis appended (nothing at all when not even the ellipsis fits).
std::string elide_end(std::string_view text, float size, float width);
// Draws `text` at `x`, vertically centred on `centre_y`.
void text_at(ImDrawList* draw, float x, float centre_y, float size, ImU32 color,
             std::string_view text);
// Draws `text` with its right edge at `right`.
void text_right(ImDrawList* draw, float right, float centre_y, float size, ImU32 color,
                std::string_view text);

struct Response {
  bool clicked = false;
  bool hovered = false;
  ImRect rect;
};

struct FlatContent {
  std::string label;
  std::optional<Icon> icon;  // the leading icon, if any
  ImU32 icon_color = 0;
  bool trailing_chevron = false;
  bool medium = false;
  float icon_size = 14.0f;
};

// The width a flat button of this content takes.
float flat_width(const FlatContent& content);
// A flat button with its top-left corner at `pos`: hover fill, icon, label.
Response flat_button(const char* id, ImVec2 pos, const FlatContent& content, bool enabled,
                     float height, const char* tooltip);

// Styles of the filled text button.
enum class ButtonStyle { Plain = 0, Primary = 1, Danger = 2, Agent = 3 };
// A filled text button 27 points high at the cursor.
bool button_enabled(const char* label, ButtonStyle style, bool enabled);

// A single-line text field of `width` at the cursor editing `text`.
bool text_field(const char* id, const char* hint, std::string& text, float width);

// A menu row with a label and a right-aligned shortcut text; a disabled row
// can be neither clicked nor focused.
bool menu_item(const char* label, const std::string& shortcut, bool enabled);
// A 9-point row with a line across its middle, and a 20-point heading row.
void separator_row();
void heading_row(std::string_view text);

}  // namespace vem::ui::shell
