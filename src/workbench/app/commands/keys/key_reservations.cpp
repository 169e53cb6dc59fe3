#include "workbench/app/commands/keys/key_reservations.h"

namespace vem::workbench {
namespace {

using K = ChordKeyKind;

// Which platforms a row of the reserved tables applies to.
enum On : std::uint8_t {
  kLinux = 1U << 0,
  kMac = 1U << 1,
  kWindows = 1U << 2,
  kAll = kLinux | kMac | kWindows,
};

enum class Optional : std::uint8_t { None, Shift, Alt };

struct Reserved {
  ChordKey key;
  bool ctrl;
  bool alt;
  bool shift;
  // A modifier the row matches with and without.
  Optional optional;
  std::uint8_t platforms;
  std::string_view use;
};

bool on(std::uint8_t platforms, KeyPlatform platform) {
  return (platforms & (1U << static_cast<unsigned>(platform))) != 0;
}

bool matches(const Reserved& row, const Chord& chord) {
  if (!(row.key == chord.key) || row.ctrl != chord.ctrl) {
    return false;
  }
  const bool alt_ok = row.optional == Optional::Alt || row.alt == chord.alt;
  const bool shift_ok = row.optional == Optional::Shift || row.shift == chord.shift;
  return alt_ok && shift_ok;
}

constexpr ChordKey named(K kind) {
  return ChordKey::named(kind);
}
constexpr ChordKey letter(char c) {
  return ChordKey::letter(c);
}

constexpr Reserved kSystem[] = {
    {ChordKey::function(4), false, true, false, Optional::None, kLinux | kWindows,
     "closing the window"},
    {named(K::Tab), false, true, false, Optional::Shift, kLinux | kWindows, "switching windows"},
    {named(K::Space), false, true, false, Optional::None, kLinux | kWindows, "the window menu"},
    {named(K::Delete), true, true, false, Optional::None, kLinux | kWindows,
     "the system's security screen"},
    {named(K::Escape), true, false, false, Optional::None, kWindows, "the Start menu"},
    {named(K::Escape), true, false, true, Optional::None, kWindows, "Task Manager"},
    {letter('H'), true, false, false, Optional::None, kMac, "hiding the application"},
    {letter('H'), true, true, false, Optional::None, kMac, "hiding the other applications"},
    {letter('M'), true, false, false, Optional::None, kMac, "minimizing the window"},
    {letter('Q'), true, false, true, Optional::Alt, kMac, "logging out"},
    {ChordKey::digit(3), true, false, true, Optional::None, kMac, "screenshots"},
    {ChordKey::digit(4), true, false, true, Optional::None, kMac, "screenshots"},
    {ChordKey::digit(5), true, false, true, Optional::None, kMac, "screenshots"},
    {named(K::Tab), true, false, false, Optional::Shift, kMac, "switching applications"},
    {named(K::Escape), true, true, false, Optional::None, kMac, "Force Quit"},
    {named(K::Space), true, false, false, Optional::None, kMac, "Spotlight"},
    {named(K::Space), true, true, false, Optional::None, kMac, "Finder search"},
    {named(K::Backtick), true, false, false, Optional::Shift, kMac,
     "switching the application's windows"},
};

constexpr Reserved kEditor[] = {
    {letter('A'), true, false, true, Optional::None, kLinux, "Toggle Block Comment"},
    {letter('A'), false, true, true, Optional::None, kMac | kWindows, "Toggle Block Comment"},
    {letter('D'), true, false, false, Optional::None, kAll, "Add Next Occurrence"},
    {letter('I'), true, false, false, Optional::None, kAll, "Completion"},
    {named(K::Space), true, false, false, Optional::None, kAll, "Completion"},
    {letter('L'), true, false, false, Optional::None, kAll, "Select Line"},
    {named(K::Enter), true, false, false, Optional::None, kAll, "Insert Line Below"},
    {named(K::Enter), true, false, true, Optional::None, kAll, "Insert Line Above"},
    {named(K::Backspace), true, false, false, Optional::None, kLinux | kWindows, "Delete Word"},
    {named(K::Delete), true, false, false, Optional::None, kLinux | kWindows, "Delete Word"},
    {named(K::Backspace), false, true, false, Optional::None, kMac, "Delete Word"},
    {named(K::Delete), false, true, false, Optional::None, kMac, "Delete Word"},
    {named(K::Home), true, false, false, Optional::Shift, kAll, "Go to Start or End of File"},
    {named(K::End), true, false, false, Optional::Shift, kAll, "Go to Start or End of File"},
    {named(K::ArrowUp), false, true, false, Optional::None, kAll, "Move Line"},
    {named(K::ArrowDown), false, true, false, Optional::None, kAll, "Move Line"},
    {named(K::ArrowUp), false, true, true, Optional::None, kLinux, "Add Cursor"},
    {named(K::ArrowDown), false, true, true, Optional::None, kLinux, "Add Cursor"},
    {named(K::ArrowUp), true, false, true, Optional::None, kLinux, "Add Cursor"},
    {named(K::ArrowDown), true, false, true, Optional::None, kLinux, "Add Cursor"},
    {named(K::ArrowUp), true, true, false, Optional::None, kMac | kWindows, "Add Cursor"},
    {named(K::ArrowDown), true, true, false, Optional::None, kMac | kWindows, "Add Cursor"},
    {named(K::ArrowUp), false, true, true, Optional::None, kMac | kWindows, "Copy Line"},
    {named(K::ArrowDown), false, true, true, Optional::None, kMac | kWindows, "Copy Line"},
    {named(K::ArrowUp), true, true, true, Optional::None, kLinux, "Copy Line"},
    {named(K::ArrowDown), true, true, true, Optional::None, kLinux, "Copy Line"},
    {named(K::ArrowLeft), true, false, false, Optional::Shift, kLinux | kWindows, "Move by Word"},
    {named(K::ArrowRight), true, false, false, Optional::Shift, kLinux | kWindows, "Move by Word"},
    {named(K::ArrowLeft), false, true, false, Optional::Shift, kMac, "Move by Word"},
    {named(K::ArrowRight), false, true, false, Optional::Shift, kMac, "Move by Word"},
    {named(K::OpenBracket), true, false, true, Optional::None, kAll, "Fold"},
    {named(K::CloseBracket), true, false, true, Optional::None, kAll, "Unfold"},
    {named(K::Backslash), true, false, true, Optional::None, kAll, "Go to Matching Bracket"},
    {named(K::Slash), true, false, false, Optional::None, kAll, "Toggle Line Comment"},
};

template <std::size_t N>
std::optional<std::string_view> find_use(const Reserved (&table)[N], const Chord& chord,
                                         KeyPlatform platform) {
  for (const Reserved& row : table) {
    if (on(row.platforms, platform) && matches(row, chord)) {
      return row.use;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> system_use(const Chord& chord, KeyPlatform platform) {
  // Ctrl+Alt+F1 to F12 switch to a text console on Linux.
  if (platform == KeyPlatform::Linux && chord.ctrl && chord.alt && !chord.shift &&
      chord.key.kind == ChordKeyKind::Function && chord.key.value <= 12) {
    return "switching to a text console";
  }
  return find_use(kSystem, chord, platform);
}

std::optional<std::string_view> editor_use(const Chord& chord, KeyPlatform platform) {
  return find_use(kEditor, chord, platform);
}

std::optional<AssignError> check_bindable(const Chord& chord, KeyPlatform platform) {
  if (!chord.ctrl && !chord.alt && chord.key.kind != ChordKeyKind::Function) {
    return AssignError{AssignError::Kind::NeedsModifier, {}, {}};
  }
  if (const auto use = system_use(chord, platform)) {
    return AssignError{AssignError::Kind::SystemShortcut, *use, {}};
  }
  if (chord.ctrl && !chord.alt && !chord.shift && chord.key.kind == ChordKeyKind::Letter) {
    switch (chord.key.value) {
      case 'C':
        return AssignError{AssignError::Kind::StandardEdit, "Copy", {}};
      case 'X':
        return AssignError{AssignError::Kind::StandardEdit, "Cut", {}};
      case 'V':
        return AssignError{AssignError::Kind::StandardEdit, "Paste", {}};
      case 'A':
        return AssignError{AssignError::Kind::StandardEdit, "Select All", {}};
      case 'Z':
        return AssignError{AssignError::Kind::StandardEdit, "Undo", {}};
      case 'Y':
        if (platform != KeyPlatform::MacOs) {
          return AssignError{AssignError::Kind::StandardEdit, "Redo", {}};
        }
        break;
      default:
        break;
    }
  }
  if (chord.ctrl && !chord.alt && chord.shift && chord.key == ChordKey::letter('Z')) {
    return AssignError{AssignError::Kind::StandardEdit, "Redo", {}};
  }
  return std::nullopt;
}

}  // namespace vem::workbench
