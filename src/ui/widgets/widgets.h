#pragma once

// The small drawing functions views use instead of ImGui's stock widgets, so
// the whole program has one look: text measurement and shortening, the pill
// badge, flat, icon, pill and filled buttons, links, menu rows, and the
// focus lock of a widget that keeps keys. Each works on the current frame in
// the current ImGui window at its cursor, keeps no state of its own (hover,
// focus and clicks are ImGui's per-id state) and reads the current theme
// when it paints.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "imgui.h"
#include "imgui_internal.h"
#include "ui/shell/icons.h"

namespace vem::ui::widgets {

inline constexpr float kLabelSize = 13.5f;
inline constexpr float kShortcutSize = 12.5f;
inline constexpr float kPillSize = 10.5f;
inline constexpr std::string_view kEllipsis = "\u2026";

// A font family and size; no font means ImGui's current (proportional) one.
struct FontSpec {
  ImFont* font = nullptr;
  float size = kLabelSize;
};

// The interaction result of the rectangle a widget allocated.
struct Response {
  bool clicked = false;
  bool double_clicked = false;
  bool hovered = false;
  bool held = false;
  ImRect rect;
};

// The theme's colour of the index, as the widgets and forms cite them.
ImU32 colour(int index);

float text_width(std::string_view text, FontSpec font);
// The text whole when it fits, else its longest fitting prefix with "…"
// (suffix after "…"; head, "…" and a tail twice the head's length). Never
// empty for a text that does not fit: "…" alone at worst.
std::string elide_end(std::string_view text, FontSpec font, float max_width);
std::string elide_start(std::string_view text, FontSpec font, float max_width);
std::string elide_middle_w(std::string_view text, FontSpec font, float max_width);
// At most `max_chars` characters: head, "…", tail; unchanged below 5.
std::string elide_middle(std::string_view text, std::size_t max_chars);

// Pill tones and filled-button styles.
enum class Tone : std::uint8_t { Neutral = 0, Green = 1, Yellow = 2, Red = 3, Orange = 4 };
enum class Style : std::uint8_t { Neutral = 0, Primary = 1, Danger = 2, Caution = 3 };

// Paints a 16-point pill right-aligned at `right`; allocates nothing. Its
// left edge.
float paint_pill(std::string_view text, Tone tone, float right, float centre_y);
Response pill_button(std::string_view text, Tone tone);

struct FlatButton {
  std::string_view label;
  float icon_size = 14.0f;
  std::optional<shell::Icon> icon = std::nullopt;
  ImU32 icon_color = 0;
  std::optional<shell::Icon> trailing_icon = std::nullopt;
  bool strong = false;
};
Response flat_button(const FlatButton& button, bool enabled, float height);
Response icon_button(shell::Icon icon, bool active, ImU32 icon_colour, float side, float icon_size);
// The filled text button of dialogs, forms and banners, 27 points high.
Response button_enabled(std::string_view label, Style style, bool enabled);
Response link(std::string_view text, float max_width);
// One row of a menu; true when the enabled row was clicked. It does not
// close its menu.
bool menu_item(std::string_view label, std::string_view shortcut, bool enabled);

// Which keys a focused widget keeps from navigation.
struct KeepKeys {
  bool tab = false;
  bool horizontal_arrows = false;
  bool vertical_arrows = false;
  bool escape = false;
};
// Called every frame while the widget `id` has the keyboard focus.
void keep_keys(ImGuiID id, KeepKeys keys);

// A view's request for another frame within `seconds`, kept per thread
// until the window's root view takes it after drawing.
void request_repaint(float seconds);
std::optional<float> take_repaint_request();

}  // namespace vem::ui::widgets
