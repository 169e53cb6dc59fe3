#include "ui/shell/keys.h"

namespace vem::ui::shell::keys {

using workbench::ChordKey;
using workbench::ChordKeyKind;

std::optional<ChordKey> key(ImGuiKey key) {
  if (key >= ImGuiKey_A && key <= ImGuiKey_Z) {
    return ChordKey::letter(static_cast<char>('A' + (key - ImGuiKey_A)));
  }
  if (key >= ImGuiKey_0 && key <= ImGuiKey_9) return ChordKey::digit(key - ImGuiKey_0);
  if (key >= ImGuiKey_F1 && key <= ImGuiKey_F24) return ChordKey::function(1 + (key - ImGuiKey_F1));
  switch (key) {
    case ImGuiKey_UpArrow:
      return ChordKey::named(ChordKeyKind::ArrowUp);
    case ImGuiKey_DownArrow:
      return ChordKey::named(ChordKeyKind::ArrowDown);
    case ImGuiKey_LeftArrow:
      return ChordKey::named(ChordKeyKind::ArrowLeft);
    case ImGuiKey_RightArrow:
      return ChordKey::named(ChordKeyKind::ArrowRight);
    case ImGuiKey_Escape:
      return ChordKey::named(ChordKeyKind::Escape);
    case ImGuiKey_Tab:
      return ChordKey::named(ChordKeyKind::Tab);
    case ImGuiKey_Backspace:
      return ChordKey::named(ChordKeyKind::Backspace);
    case ImGuiKey_Enter:
      return ChordKey::named(ChordKeyKind::Enter);
    case ImGuiKey_Space:
      return ChordKey::named(ChordKeyKind::Space);
    case ImGuiKey_Insert:
      return ChordKey::named(ChordKeyKind::Insert);
    case ImGuiKey_Delete:
      return ChordKey::named(ChordKeyKind::Delete);
    case ImGuiKey_Home:
      return ChordKey::named(ChordKeyKind::Home);
    case ImGuiKey_End:
      return ChordKey::named(ChordKeyKind::End);
    case ImGuiKey_PageUp:
      return ChordKey::named(ChordKeyKind::PageUp);
    case ImGuiKey_PageDown:
      return ChordKey::named(ChordKeyKind::PageDown);
    case ImGuiKey_Comma:
      return ChordKey::named(ChordKeyKind::Comma);
    case ImGuiKey_Backslash:
      return ChordKey::named(ChordKeyKind::Backslash);
    case ImGuiKey_Slash:
      return ChordKey::named(ChordKeyKind::Slash);
    case ImGuiKey_LeftBracket:
      return ChordKey::named(ChordKeyKind::OpenBracket);
    case ImGuiKey_RightBracket:
      return ChordKey::named(ChordKeyKind::CloseBracket);
    case ImGuiKey_GraveAccent:
      return ChordKey::named(ChordKeyKind::Backtick);
    case ImGuiKey_Minus:
      return ChordKey::named(ChordKeyKind::Minus);
    case ImGuiKey_Period:
      return ChordKey::named(ChordKeyKind::Period);
    case ImGuiKey_Equal:
      return ChordKey::named(ChordKeyKind::Equals);
    case ImGuiKey_Semicolon:
      return ChordKey::named(ChordKeyKind::Semicolon);
    case ImGuiKey_Apostrophe:
      return ChordKey::named(ChordKeyKind::Quote);
    default:
      return std::nullopt;
  }
}

}  // namespace vem::ui::shell::keys
