#include "workbench/app/commands/keys/shortcut_match.h"

#include "workbench/app/commands/command_info.h"

namespace vem::workbench {

std::optional<Chord> chord_of(const KeyPress& press) {
  const std::optional<ChordKey> key = press.physical ? press.physical : press.logical;
  if (!key) {
    return std::nullopt;
  }
  return Chord{*key, press.ctrl, press.alt, press.shift};
}

ShortcutDecision match_shortcut(const Keymap& keymap, const KeyPress& press,
                                const ShortcutContext& context) {
  using Outcome = ShortcutDecision::Outcome;
  const std::optional<Chord> chord = chord_of(press);
  if (!chord) {
    return {};
  }
  std::optional<CommandId> command;
  if (context.explorer_focused && !context.terminal_focused) {
    command = keymap.lookup_in_explorer(*chord);
  } else {
    command = keymap.lookup(*chord);
    if (command && context.terminal_focused && !info(*command).global()) {
      command.reset();
    }
  }
  if (!command) {
    return {};
  }
  const CommandInfo& row = info(*command);
  if (!context.debugging && row.debugger_key()) {
    return {};
  }
  if (press.repeat && !row.repeats()) {
    return ShortcutDecision{Outcome::Swallow, std::nullopt};
  }
  return ShortcutDecision{Outcome::Run, command};
}

}  // namespace vem::workbench
