#pragma once

// Textures of our own, handed to the renderer through the GUI toolkit's
// texture list: created with their pixels, uploaded by the renderer before
// the frame is drawn, and on release destroyed by the renderer before their
// memory is freed. Bound to the context that is current when the store is
// made; a store that outlives its context only frees memory.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "imgui.h"

struct ImGuiContextHook;

namespace vem::ui::editor {

class UserTextures {
 public:
  UserTextures();
  ~UserTextures();
  UserTextures(const UserTextures&) = delete;
  UserTextures& operator=(const UserTextures&) = delete;

  // A texture of the given straight-alpha RGBA pixels (width * height * 4).
  ImTextureData* create(std::uint32_t width, std::uint32_t height,
                        std::span<const std::uint8_t> rgba);
  // Asks the renderer to destroy the texture; its memory goes once it has.
  void release(ImTextureData* texture);
  // Frees the released textures the renderer is done with.
  void collect();
  std::size_t live() const { return live_.size(); }

 private:
  static void on_shutdown(ImGuiContext* context, ImGuiContextHook* hook);

  ImGuiContext* context_ = nullptr;
  unsigned int hook_ = 0;
  std::vector<std::unique_ptr<ImTextureData>> live_;
  std::vector<std::unique_ptr<ImTextureData>> retiring_;
};

}  // namespace vem::ui::editor
