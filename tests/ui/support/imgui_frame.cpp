#include "ui/support/imgui_frame.h"

#include <string>

#include "imgui_internal.h"

namespace vem::ui::test_support {

ImGuiFrame::ImGuiFrame(ImVec2 display_size) {
  previous_ = ImGui::GetCurrentContext();
  ctx_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(ctx_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.DisplaySize = display_size;
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  // No renderer: the atlas is built on the CPU and never uploaded. Claiming
  // texture support lets ImGui's dynamic atlas grow without a backend.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures;
  io.Fonts->AddFontDefault();
}

ImGuiFrame::~ImGuiFrame() {
  ImGui::DestroyContext(ctx_);
  ImGui::SetCurrentContext(previous_ == ctx_ ? nullptr : previous_);
}

ImGuiIO& ImGuiFrame::io() const {
  ImGui::SetCurrentContext(ctx_);
  return ImGui::GetIO();
}

void ImGuiFrame::frame(const std::function<void()>& body, float delta_seconds) {
  ImGui::SetCurrentContext(ctx_);
  ImGui::GetIO().DeltaTime = delta_seconds;
  ImGui::NewFrame();
  if (body) body();
  ImGui::Render();
  // Textures the atlas asked for are marked as handled, as a renderer would.
  for (ImTextureData* tex : ImGui::GetPlatformIO().Textures) {
    if (tex->Status == ImTextureStatus_WantCreate || tex->Status == ImTextureStatus_WantUpdates) {
      tex->SetTexID(static_cast<ImTextureID>(1));
      tex->SetStatus(ImTextureStatus_OK);
    } else if (tex->Status == ImTextureStatus_WantDestroy) {
      tex->SetTexID(ImTextureID_Invalid);
      tex->SetStatus(ImTextureStatus_Destroyed);
    }
  }
}

std::string ImGuiFrame::texts_at_rest(ImVec2 pos, const std::function<void()>& body) {
  mouse_move(pos);
  // Past the toolkit's delays for a resting pointer and for tooltips.
  frame(body, 0.5f);
  frame(body, 0.5f);
  std::string texts;
  frame(
      [&] {
        ImGui::LogToBuffer();
        if (body) body();
        texts = ImGui::GetCurrentContext()->LogBuffer.c_str();
        ImGui::LogFinish();
      },
      0.5f);
  return texts;
}

void ImGuiFrame::mouse_move(ImVec2 pos) {
  io().AddMousePosEvent(pos.x, pos.y);
}

void ImGuiFrame::mouse_button(int button, bool down) {
  io().AddMouseButtonEvent(button, down);
}

void ImGuiFrame::key(ImGuiKey key, bool down) {
  io().AddKeyEvent(key, down);
}

void ImGuiFrame::press(ImGuiKey key, ImGuiKeyChord mods, const std::function<void()>& body) {
  ImGuiIO& in = io();
  if (mods & ImGuiMod_Ctrl) in.AddKeyEvent(ImGuiMod_Ctrl, true);
  if (mods & ImGuiMod_Shift) in.AddKeyEvent(ImGuiMod_Shift, true);
  if (mods & ImGuiMod_Alt) in.AddKeyEvent(ImGuiMod_Alt, true);
  if (mods & ImGuiMod_Super) in.AddKeyEvent(ImGuiMod_Super, true);
  in.AddKeyEvent(key, true);
  frame(body);
  in.AddKeyEvent(key, false);
  if (mods & ImGuiMod_Ctrl) in.AddKeyEvent(ImGuiMod_Ctrl, false);
  if (mods & ImGuiMod_Shift) in.AddKeyEvent(ImGuiMod_Shift, false);
  if (mods & ImGuiMod_Alt) in.AddKeyEvent(ImGuiMod_Alt, false);
  if (mods & ImGuiMod_Super) in.AddKeyEvent(ImGuiMod_Super, false);
  frame(body);
}

void ImGuiFrame::click(ImVec2 pos, const std::function<void()>& body) {
  mouse_move(pos);
  frame(body);
  mouse_button(0, true);
  frame(body);
  mouse_button(0, false);
  frame(body);
}

void ImGuiFrame::hold(ImGuiKeyChord mods, bool down) {
  ImGuiIO& in = io();
  if (mods & ImGuiMod_Ctrl) in.AddKeyEvent(ImGuiMod_Ctrl, down);
  if (mods & ImGuiMod_Shift) in.AddKeyEvent(ImGuiMod_Shift, down);
  if (mods & ImGuiMod_Alt) in.AddKeyEvent(ImGuiMod_Alt, down);
  if (mods & ImGuiMod_Super) in.AddKeyEvent(ImGuiMod_Super, down);
}

void ImGuiFrame::click(ImVec2 pos, ImGuiKeyChord mods, const std::function<void()>& body,
                       int button) {
  hold(mods, true);
  mouse_move(pos);
  frame(body);
  mouse_button(button, true);
  frame(body);
  mouse_button(button, false);
  frame(body);
  hold(mods, false);
  frame(body);
}

void ImGuiFrame::multi_click(ImVec2 pos, int count, const std::function<void()>& body) {
  mouse_move(pos);
  frame(body);
  for (int i = 0; i < count; ++i) {
    mouse_button(ImGuiMouseButton_Left, true);
    frame(body);
    mouse_button(ImGuiMouseButton_Left, false);
    frame(body);
  }
  frame(body);
}

void ImGuiFrame::drag(ImVec2 from, ImVec2 to, ImGuiKeyChord mods, const std::function<void()>& body,
                      int steps) {
  hold(mods, true);
  mouse_move(from);
  frame(body);
  mouse_button(ImGuiMouseButton_Left, true);
  frame(body);
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    mouse_move(ImVec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
    frame(body);
  }
  mouse_button(ImGuiMouseButton_Left, false);
  frame(body);
  hold(mods, false);
  frame(body);
}

void ImGuiFrame::type_text(std::string_view utf8) {
  io().AddInputCharactersUTF8(std::string(utf8).c_str());
}

}  // namespace vem::ui::test_support
