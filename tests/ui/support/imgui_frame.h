#pragma once

// Runs real ImGui frames with no window and no GPU: a context with a display
// size, the default font built into the atlas, and input injected between
// frames. Views under test draw inside `frame`, and tests read what the view
// recorded (its actions) rather than pixels.

#include <functional>
#include <string>
#include <string_view>

#include "imgui.h"

namespace vem::ui::test_support {

class ImGuiFrame {
 public:
  explicit ImGuiFrame(ImVec2 display_size = ImVec2(1280.0f, 800.0f));
  ~ImGuiFrame();
  ImGuiFrame(const ImGuiFrame&) = delete;
  ImGuiFrame& operator=(const ImGuiFrame&) = delete;

  ImGuiContext* context() const { return ctx_; }
  ImGuiIO& io() const;

  // One whole frame: NewFrame, the body, Render. The clock advances by
  // `delta_seconds` before the frame.
  void frame(const std::function<void()>& body, float delta_seconds = 1.0f / 60.0f);

  // Input for the next frame (ImGui queues it and applies it at NewFrame).
  void mouse_move(ImVec2 pos);
  void mouse_button(int button, bool down);
  void key(ImGuiKey key, bool down);
  // A key press and release, with modifiers held around it, over two frames
  // run with `body` (ImGui applies one key transition per frame).
  void press(ImGuiKey key, ImGuiKeyChord mods, const std::function<void()>& body);
  // Moves to `pos`, presses and releases the left button over three frames
  // run with `body`.
  void click(ImVec2 pos, const std::function<void()>& body);
  // The same with modifiers held from before the press until after the release.
  void click(ImVec2 pos, ImGuiKeyChord mods, const std::function<void()>& body,
             int button = ImGuiMouseButton_Left);
  // Two or three clicks in quick succession at one place.
  void multi_click(ImVec2 pos, int count, const std::function<void()>& body);
  // Presses at `from`, moves to `to` in `steps` frames and releases there,
  // with modifiers held throughout.
  void drag(ImVec2 from, ImVec2 to, ImGuiKeyChord mods, const std::function<void()>& body,
            int steps = 4);
  void type_text(std::string_view utf8);
  // Rests the pointer at `pos` long enough for a tooltip to show and returns
  // the texts the toolkit's widgets rendered in the last of those frames,
  // tooltips included (text put straight on a draw list is not seen).
  std::string texts_at_rest(ImVec2 pos, const std::function<void()>& body);

 private:
  void hold(ImGuiKeyChord mods, bool down);

  ImGuiContext* ctx_ = nullptr;
  ImGuiContext* previous_ = nullptr;
};

}  // namespace vem::ui::test_support
