#pragma once

// The input of one window pass as the shell routes it, before the GUI toolkit
// sees any of it: the host turns its window events into this list, the shell's
// routing (modal layers, shortcuts, swallowed text) marks events as taken, and
// the host hands only the events left to the toolkit.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "workbench/app/commands/keys/chord.h"

namespace vem::workbench::shell {

enum class PassEventKind : std::uint8_t {
  Key,
  Text,
  Ime,  // composition in progress
  PointerButton,
  Wheel,
  FocusLost,
  FocusGained,
  Other,  // pointer motion, window events: never looked at
};

struct KeyMods {
  bool ctrl = false;  // the platform's command modifier
  bool alt = false;
  bool shift = false;
  bool super = false;

  friend bool operator==(const KeyMods&, const KeyMods&) = default;
};

struct PassEvent {
  PassEventKind kind = PassEventKind::Other;
  // Key: the chord key of the key's position on a US layout and of its
  // character on the user's layout, when they map to one.
  std::optional<ChordKey> physical;
  std::optional<ChordKey> logical;
  bool shift_key = false;  // the left or right Shift key itself
  bool down = false;       // Key and PointerButton: a press
  bool repeat = false;     // Key: an automatic repeat of a held key
  KeyMods mods;
  std::string text;  // Text; Ime: the composition so far (empty: it ended)

  // Taken by the routing: never handed to the toolkit.
  bool removed = false;

  static PassEvent key(std::optional<ChordKey> key, bool down, KeyMods mods = {},
                       bool repeat = false) {
    PassEvent event;
    event.kind = PassEventKind::Key;
    event.physical = key;
    event.logical = key;
    event.down = down;
    event.mods = mods;
    event.repeat = repeat;
    return event;
  }
  static PassEvent typed(std::string text) {
    PassEvent event;
    event.kind = PassEventKind::Text;
    event.text = std::move(text);
    return event;
  }
  static PassEvent of(PassEventKind kind, bool down = false) {
    PassEvent event;
    event.kind = kind;
    event.down = down;
    return event;
  }

  bool is_press() const { return kind == PassEventKind::Key && down; }
  // A press of this named key (physical position first, as the shortcuts do).
  bool presses(ChordKeyKind key) const;
  bool keyboard() const {
    return kind == PassEventKind::Key || kind == PassEventKind::Text || kind == PassEventKind::Ime;
  }
};

struct PassEvents {
  std::vector<PassEvent> events;
  // The toolkit's input clock of this pass, in seconds.
  double time = 0;
  // Whether any pointer button is held during this pass.
  bool pointer_held = false;
};

}  // namespace vem::workbench::shell
