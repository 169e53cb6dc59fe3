#include "workbench/app/commands/keys/shortcut_match.h"

#include <gtest/gtest.h>

namespace vem::workbench {
namespace {

using Outcome = ShortcutDecision::Outcome;

KeyPress press(ChordKey key, bool ctrl = false, bool alt = false, bool shift = false) {
  return KeyPress{key, key, ctrl, alt, shift, false};
}

ShortcutDecision run(CommandId command) {
  return {Outcome::Run, command};
}

TEST(ShortcutMatch, FocusDecidesWhichCommandsTakeTheKey) {
  const Keymap keymap = Keymap::defaults();
  const KeyPress ctrl_s = press(ChordKey::letter('S'), true);
  const KeyPress f2 = press(ChordKey::function(2));
  const KeyPress alt_f12 = press(ChordKey::function(12), false, true);
  const KeyPress ctrl_d = press(ChordKey::letter('D'), true);

  EXPECT_EQ(match_shortcut(keymap, ctrl_s, {}), run(CommandId::EditorSave));
  EXPECT_EQ(match_shortcut(keymap, ctrl_s, {.terminal_focused = true}), ShortcutDecision{});
  EXPECT_EQ(match_shortcut(keymap, alt_f12, {.terminal_focused = true}),
            run(CommandId::WorkbenchToggleTerminal));
  EXPECT_EQ(match_shortcut(keymap, f2, {.explorer_focused = true}), run(CommandId::ExplorerRename));
  EXPECT_EQ(match_shortcut(keymap, f2, {}), run(CommandId::EditorRename));
  EXPECT_EQ(match_shortcut(keymap, ctrl_d, {}), ShortcutDecision{});
  EXPECT_EQ(match_shortcut(keymap, ctrl_d, {.explorer_focused = true}),
            run(CommandId::ExplorerDuplicate));
}

TEST(ShortcutMatch, DebuggerKeysAndRepeats) {
  const Keymap keymap = Keymap::defaults();
  KeyPress f10 = press(ChordKey::function(10));
  EXPECT_EQ(match_shortcut(keymap, f10, {}), ShortcutDecision{});
  EXPECT_EQ(match_shortcut(keymap, f10, {.debugging = true}), run(CommandId::DebugStepOver));
  f10.repeat = true;
  EXPECT_EQ(match_shortcut(keymap, f10, {.debugging = true}), run(CommandId::DebugStepOver));

  KeyPress ctrl_tab = press(ChordKey::named(ChordKeyKind::Tab), true);
  ctrl_tab.repeat = true;
  EXPECT_EQ(match_shortcut(keymap, ctrl_tab, {}), run(CommandId::EditorNextTab));
  KeyPress ctrl_s = press(ChordKey::letter('S'), true);
  ctrl_s.repeat = true;
  EXPECT_EQ(match_shortcut(keymap, ctrl_s, {}), (ShortcutDecision{Outcome::Swallow, std::nullopt}));
}

TEST(ShortcutMatch, ThePhysicalKeyComesBeforeTheLogicalOne) {
  const Keymap keymap = Keymap::defaults();
  // The key at the US position of "S" runs Ctrl+S whatever the layout types.
  KeyPress moved{ChordKey::letter('S'), ChordKey::letter('O'), true, false, false, false};
  EXPECT_EQ(match_shortcut(keymap, moved, {}), run(CommandId::EditorSave));
  // Without a usable physical key the logical key decides.
  KeyPress logical_only{std::nullopt, ChordKey::letter('O'), true, false, false, false};
  EXPECT_EQ(match_shortcut(keymap, logical_only, {}), run(CommandId::WorkbenchOpenProject));
  KeyPress neither{std::nullopt, std::nullopt, true, false, false, false};
  EXPECT_EQ(chord_of(neither), std::nullopt);
  EXPECT_EQ(match_shortcut(keymap, neither, {}), ShortcutDecision{});
}

}  // namespace
}  // namespace vem::workbench
