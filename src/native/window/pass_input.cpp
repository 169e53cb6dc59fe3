#include "native/window/pass_input.h"

#include <imgui.h>

#include "ui/shell/keys.h"

// The SDL2 backend's key translation (kept public by the backend for this use).
ImGuiKey ImGui_ImplSDL2_KeyEventToImGuiKey(SDL_Keycode keycode, SDL_Scancode scancode);

namespace vem::native::window {

using workbench::ChordKey;
using workbench::ChordKeyKind;
using workbench::shell::PassEvent;
using workbench::shell::PassEventKind;

std::optional<ChordKey> physical_key(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return ChordKey::letter(static_cast<char>('A' + (scancode - SDL_SCANCODE_A)));
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return ChordKey::digit(1 + (scancode - SDL_SCANCODE_1));
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return ChordKey::function(1 + (scancode - SDL_SCANCODE_F1));
  }
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
    return ChordKey::function(13 + (scancode - SDL_SCANCODE_F13));
  }
  switch (scancode) {
    case SDL_SCANCODE_0:
      return ChordKey::digit(0);
    case SDL_SCANCODE_RETURN:
      return ChordKey::named(ChordKeyKind::Enter);
    case SDL_SCANCODE_ESCAPE:
      return ChordKey::named(ChordKeyKind::Escape);
    case SDL_SCANCODE_BACKSPACE:
      return ChordKey::named(ChordKeyKind::Backspace);
    case SDL_SCANCODE_TAB:
      return ChordKey::named(ChordKeyKind::Tab);
    case SDL_SCANCODE_SPACE:
      return ChordKey::named(ChordKeyKind::Space);
    case SDL_SCANCODE_MINUS:
      return ChordKey::named(ChordKeyKind::Minus);
    case SDL_SCANCODE_EQUALS:
      return ChordKey::named(ChordKeyKind::Equals);
    case SDL_SCANCODE_LEFTBRACKET:
      return ChordKey::named(ChordKeyKind::OpenBracket);
    case SDL_SCANCODE_RIGHTBRACKET:
      return ChordKey::named(ChordKeyKind::CloseBracket);
    case SDL_SCANCODE_BACKSLASH:
      return ChordKey::named(ChordKeyKind::Backslash);
    case SDL_SCANCODE_SEMICOLON:
      return ChordKey::named(ChordKeyKind::Semicolon);
    case SDL_SCANCODE_APOSTROPHE:
      return ChordKey::named(ChordKeyKind::Quote);
    case SDL_SCANCODE_GRAVE:
      return ChordKey::named(ChordKeyKind::Backtick);
    case SDL_SCANCODE_COMMA:
      return ChordKey::named(ChordKeyKind::Comma);
    case SDL_SCANCODE_PERIOD:
      return ChordKey::named(ChordKeyKind::Period);
    case SDL_SCANCODE_SLASH:
      return ChordKey::named(ChordKeyKind::Slash);
    case SDL_SCANCODE_INSERT:
      return ChordKey::named(ChordKeyKind::Insert);
    case SDL_SCANCODE_HOME:
      return ChordKey::named(ChordKeyKind::Home);
    case SDL_SCANCODE_PAGEUP:
      return ChordKey::named(ChordKeyKind::PageUp);
    case SDL_SCANCODE_DELETE:
      return ChordKey::named(ChordKeyKind::Delete);
    case SDL_SCANCODE_END:
      return ChordKey::named(ChordKeyKind::End);
    case SDL_SCANCODE_PAGEDOWN:
      return ChordKey::named(ChordKeyKind::PageDown);
    case SDL_SCANCODE_RIGHT:
      return ChordKey::named(ChordKeyKind::ArrowRight);
    case SDL_SCANCODE_LEFT:
      return ChordKey::named(ChordKeyKind::ArrowLeft);
    case SDL_SCANCODE_DOWN:
      return ChordKey::named(ChordKeyKind::ArrowDown);
    case SDL_SCANCODE_UP:
      return ChordKey::named(ChordKeyKind::ArrowUp);
    default:
      return std::nullopt;
  }
}

PassEvent pass_event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keysym& keysym = event.key.keysym;
      PassEvent out;
      out.kind = PassEventKind::Key;
      out.physical = physical_key(keysym.scancode);
      out.logical =
          ui::shell::keys::key(ImGui_ImplSDL2_KeyEventToImGuiKey(keysym.sym, keysym.scancode));
      out.shift_key =
          keysym.scancode == SDL_SCANCODE_LSHIFT || keysym.scancode == SDL_SCANCODE_RSHIFT;
      out.down = event.type == SDL_KEYDOWN;
      out.repeat = event.key.repeat != 0;
      out.mods = {(keysym.mod & KMOD_CTRL) != 0, (keysym.mod & KMOD_ALT) != 0,
                  (keysym.mod & KMOD_SHIFT) != 0, (keysym.mod & KMOD_GUI) != 0};
      return out;
    }
    case SDL_TEXTINPUT:
      return PassEvent::typed(event.text.text);
    case SDL_TEXTEDITING: {
      // The composition as it stands; an empty text ends it.
      PassEvent out = PassEvent::of(PassEventKind::Ime);
      out.text = event.edit.text;
      return out;
    }
    case SDL_MOUSEBUTTONDOWN:
      return PassEvent::of(PassEventKind::PointerButton, true);
    case SDL_MOUSEBUTTONUP:
      return PassEvent::of(PassEventKind::PointerButton, false);
    case SDL_MOUSEWHEEL:
      return PassEvent::of(PassEventKind::Wheel);
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        return PassEvent::of(PassEventKind::FocusLost);
      }
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        return PassEvent::of(PassEventKind::FocusGained);
      }
      return PassEvent::of(PassEventKind::Other);
    default:
      return PassEvent::of(PassEventKind::Other);
  }
}

}  // namespace vem::native::window
