#include "native/desktop/clipboard.h"

#include <SDL.h>

#include "core/log/log.h"

namespace vem::native::desktop {
namespace {

// SDL gives an empty text, never null, when there is nothing to read.
std::optional<std::string> take_sdl_text(char* text) {
  std::optional<std::string> result;
  if (text && *text) result = std::string(text);
  SDL_free(text);
  return result;
}

}  // namespace

void read_clipboard(Answer<std::optional<std::string>> answer) {
  std::optional<std::string> text = take_sdl_text(SDL_GetClipboardText());
  if (!text)
    core::log::debug("vemi", "clipboard read", {core::log::field("error", SDL_GetError())});
  answer(std::move(text));
}

void set_primary_selection(const std::string& text) {
  if (SDL_SetPrimarySelectionText(text.c_str()) != 0) {
    core::log::debug("vemi::primary", "primary selection not set",
                     {core::log::field("error", SDL_GetError())});
  }
}

void read_primary_selection(Answer<std::optional<std::string>> answer) {
  std::optional<std::string> text = take_sdl_text(SDL_GetPrimarySelectionText());
  if (!text) {
    core::log::debug("vemi::primary", "primary selection read",
                     {core::log::field("error", SDL_GetError())});
  }
  answer(std::move(text));
}

}  // namespace vem::native::desktop
