#pragma once

// One key press with its modifiers, the unit of every key binding, with its
// text form (what the command table and keymap.json hold) and its display
// form (what menus, tooltips and the palette show).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vem::workbench {

// The 29 kinds of bindable key. No other key can be bound: no "+" key, no
// keypad key, nothing above F24, nothing outside ASCII.
enum class ChordKeyKind : std::uint8_t {
  Letter,    // value: 'A'..'Z'
  Digit,     // value: 0..9
  Function,  // value: 1..24
  Tab,
  Enter,
  Escape,
  Space,
  Backspace,
  Delete,
  Insert,
  Home,
  End,
  PageUp,
  PageDown,
  ArrowUp,
  ArrowDown,
  ArrowLeft,
  ArrowRight,
  Minus,
  Equals,
  OpenBracket,
  CloseBracket,
  Backslash,
  Semicolon,
  Quote,
  Backtick,
  Comma,
  Period,
  Slash,
};

struct ChordKey {
  ChordKeyKind kind = ChordKeyKind::Escape;
  // The letter, digit or function-key number; 0 for the other kinds.
  std::uint8_t value = 0;

  static constexpr ChordKey letter(char upper) {
    return ChordKey{ChordKeyKind::Letter, static_cast<std::uint8_t>(upper)};
  }
  static constexpr ChordKey digit(int digit) {
    return ChordKey{ChordKeyKind::Digit, static_cast<std::uint8_t>(digit)};
  }
  static constexpr ChordKey function(int number) {
    return ChordKey{ChordKeyKind::Function, static_cast<std::uint8_t>(number)};
  }
  static constexpr ChordKey named(ChordKeyKind kind) { return ChordKey{kind, 0}; }

  friend constexpr bool operator==(const ChordKey&, const ChordKey&) = default;
};

struct Chord {
  ChordKey key;
  bool ctrl = false;  // "Cmd" in the text form too
  bool alt = false;   // "Option" in the text form too
  bool shift = false;

  // "Ctrl+Shift+P": modifier words (exact case, any order, repeats allowed)
  // joined to the key by "+". Nothing is trimmed; anything else is refused
  // without a reason.
  static std::optional<Chord> parse(std::string_view text);

  // Text style: "Ctrl+", "Alt+", "Shift+" in that order, then the key
  // ("Alt+Shift+F"); it parses back to the same chord. Symbol style: "⌘", "⌥",
  // "⇧" and the key with no separator ("⌘⇧P").
  std::string display(bool symbols = false) const;

  friend constexpr bool operator==(const Chord&, const Chord&) = default;
};

// The display text of a key alone ("A", "F5", "Esc", "\").
std::string key_display(ChordKey key);

}  // namespace vem::workbench
