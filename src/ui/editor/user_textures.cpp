#include "ui/editor/user_textures.h"

#include <algorithm>
#include <cstring>

#include "imgui_internal.h"

namespace vem::ui::editor {

UserTextures::UserTextures() : context_(ImGui::GetCurrentContext()) {
  if (context_ == nullptr) return;
  ImGuiContextHook hook;
  hook.Type = ImGuiContextHookType_Shutdown;
  hook.Callback = &UserTextures::on_shutdown;
  hook.UserData = this;
  hook_ = ImGui::AddContextHook(context_, &hook);
}

void UserTextures::on_shutdown(ImGuiContext*, ImGuiContextHook* hook) {
  // The context goes first: nothing may be unregistered from it later.
  static_cast<UserTextures*>(hook->UserData)->context_ = nullptr;
}

UserTextures::~UserTextures() {
  if (context_ == nullptr) return;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  ImGui::RemoveContextHook(context_, hook_);
  for (auto* list : {&live_, &retiring_}) {
    for (const std::unique_ptr<ImTextureData>& texture : *list) {
      ImGui::UnregisterUserTexture(texture.get());
    }
  }
  ImGui::SetCurrentContext(previous);
}

ImTextureData* UserTextures::create(std::uint32_t width, std::uint32_t height,
                                    std::span<const std::uint8_t> rgba) {
  auto texture = std::make_unique<ImTextureData>();
  texture->Create(ImTextureFormat_RGBA32, static_cast<int>(width), static_cast<int>(height));
  std::memcpy(
      texture->GetPixels(), rgba.data(),
      std::min<std::size_t>(rgba.size(), static_cast<std::size_t>(texture->GetSizeInBytes())));
  texture->UseColors = true;
  if (context_ != nullptr) ImGui::RegisterUserTexture(texture.get());
  live_.push_back(std::move(texture));
  return live_.back().get();
}

void UserTextures::release(ImTextureData* texture) {
  const auto found = std::find_if(live_.begin(), live_.end(),
                                  [&](const auto& owned) { return owned.get() == texture; });
  if (found == live_.end()) return;
  (*found)->WantDestroyNextFrame = true;
  retiring_.push_back(std::move(*found));
  live_.erase(found);
}

void UserTextures::collect() {
  std::erase_if(retiring_, [&](const std::unique_ptr<ImTextureData>& texture) {
    if (texture->Status != ImTextureStatus_Destroyed) return false;
    if (context_ != nullptr) ImGui::UnregisterUserTexture(texture.get());
    return true;
  });
}

}  // namespace vem::ui::editor
