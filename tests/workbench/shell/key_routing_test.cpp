#include "workbench/shell/key_routing.h"

#include <gtest/gtest.h>

#include "workbench/app/commands/keys/user_keymap.h"

namespace vem::workbench::shell {
namespace {

ChordKey letter(char c) {
  return ChordKey::letter(c);
}
ChordKey named(ChordKeyKind kind) {
  return ChordKey::named(kind);
}

constexpr KeyMods kCtrl{true, false, false, false};
constexpr KeyMods kAlt{false, true, false, false};

PassEvent press(ChordKey key, KeyMods mods = {}, bool repeat = false) {
  return PassEvent::key(key, true, mods, repeat);
}
PassEvent release(ChordKey key, KeyMods mods = {}) {
  return PassEvent::key(key, false, mods);
}

std::vector<bool> removed(const PassEvents& pass) {
  std::vector<bool> out;
  for (const PassEvent& event : pass.events)
    out.push_back(event.removed);
  return out;
}

std::vector<CommandId> commands_of(const std::vector<Action>& actions) {
  std::vector<CommandId> out;
  for (const Action& action : actions) {
    if (const auto* command = std::get_if<act::Command>(&action)) out.push_back(command->command);
  }
  return out;
}

TEST(TakeShortcuts, EachCaseOfTheMatching) {
  struct Case {
    const char* name;
    std::vector<PassEvent> events;
    ShortcutContext context;
    std::vector<CommandId> taken;
    std::vector<bool> removed;
  };
  const std::vector<Case> cases = {
      {"Ctrl+S runs save once and drops only the next text event",
       {press(letter('S'), kCtrl), PassEvent::typed("s"), PassEvent::typed("t")},
       {},
       {CommandId::EditorSave},
       {true, true, false}},
      {"a terminal keeps Ctrl+S",
       {press(letter('S'), kCtrl), PassEvent::typed("s")},
       {true, false, false},
       {},
       {false, false}},
      {"a global chord reaches the shell while a terminal has focus",
       {press(ChordKey::function(12), kAlt)},
       {true, false, false},
       {CommandId::WorkbenchToggleTerminal},
       {true}},
      {"F2 in the explorer renames the entry",
       {press(ChordKey::function(2))},
       {false, true, false},
       {CommandId::ExplorerRename},
       {true}},
      {"F2 elsewhere renames the symbol",
       {press(ChordKey::function(2))},
       {},
       {CommandId::EditorRename},
       {true}},
      {"Ctrl+D outside the explorer is left to the widget",
       {press(letter('D'), kCtrl)},
       {},
       {},
       {false}},
      {"F10 without a debug session is left to the widgets",
       {press(ChordKey::function(10))},
       {},
       {},
       {false}},
      {"F10 while debugging steps over, also on every repeat",
       {press(ChordKey::function(10)), press(ChordKey::function(10), {}, true)},
       {false, false, true},
       {CommandId::DebugStepOver, CommandId::DebugStepOver},
       {true, true}},
      {"a repeated key runs only commands marked to repeat",
       {press(letter('S'), kCtrl), press(letter('S'), kCtrl, true), PassEvent::typed("s")},
       {},
       {CommandId::EditorSave},
       {true, true, true}},
      {"Ctrl+Tab repeats",
       {press(named(ChordKeyKind::Tab), kCtrl), press(named(ChordKeyKind::Tab), kCtrl, true)},
       {},
       {CommandId::EditorNextTab, CommandId::EditorNextTab},
       {true, true}},
      {"a release is never removed",
       {press(letter('S'), kCtrl), release(letter('S'), kCtrl)},
       {},
       {CommandId::EditorSave},
       {true, false}},
      {"a plain letter is typing",
       {press(letter('A')), PassEvent::typed("a")},
       {},
       {},
       {false, false}},
  };
  const Keymap keymap = Keymap::defaults();
  for (const Case& c : cases) {
    PassEvents pass{c.events, 0, false};
    EXPECT_EQ(take_shortcuts(pass, keymap, c.context), c.taken) << c.name;
    EXPECT_EQ(removed(pass), c.removed) << c.name;
  }
}

TEST(TakeShortcuts, ThePhysicalKeyComesFirstAndTheLogicalKeyStandsIn) {
  const Keymap keymap = Keymap::defaults();
  // The key at the position of S types another letter on this layout.
  PassEvent moved = press(letter('S'), kCtrl);
  moved.logical = letter('O');
  PassEvents pass{{moved}, 0, false};
  EXPECT_EQ(take_shortcuts(pass, keymap, {}), std::vector<CommandId>{CommandId::EditorSave});

  PassEvent no_position = press(letter('S'), kCtrl);
  no_position.physical.reset();
  no_position.logical = letter('O');
  PassEvents second{{no_position}, 0, false};
  EXPECT_EQ(take_shortcuts(second, keymap, {}),
            std::vector<CommandId>{CommandId::WorkbenchOpenProject});
}

TEST(TakeShortcuts, FollowsTheUsersKeymap) {
  UserKeymap user;
  user.write(CommandId::EditorSave, {});
  const Keymap keymap = Keymap::with_user(user).keymap;
  PassEvents pass{{press(letter('S'), kCtrl)}, 0, false};
  EXPECT_TRUE(take_shortcuts(pass, keymap, {}).empty());
  EXPECT_EQ(removed(pass), std::vector<bool>{false});
}

TEST(RouteKeys, TheOpenLayerOwnsTheKeyboard) {
  const Keymap keymap = Keymap::defaults();
  const auto all = [](const PassEvents& pass) {
    for (const PassEvent& event : pass.events) {
      if (event.keyboard() && !event.removed) return false;
    }
    return true;
  };

  OpenLayers dialog;
  dialog.dialog = true;
  dialog.dialog_default = 0;
  PassEvents typing{{press(letter('X')), PassEvent::typed("x"), press(named(ChordKeyKind::Enter)),
                     press(named(ChordKeyKind::Escape)), press(letter('S'), kCtrl),
                     PassEvent::of(PassEventKind::Ime), PassEvent::of(PassEventKind::Wheel)},
                    0,
                    false};
  Routing routing = route_keys(typing, dialog, keymap, {});
  EXPECT_EQ(routing.actions, (std::vector<Action>{act::AnswerDialog{0}, act::AnswerDialog{3}}));
  EXPECT_TRUE(all(typing));
  EXPECT_FALSE(typing.events.back().removed) << "the wheel is not the keyboard";

  OpenLayers no_default;
  no_default.dialog = true;
  PassEvents enter{{press(named(ChordKeyKind::Enter))}, 0, false};
  EXPECT_TRUE(route_keys(enter, no_default, keymap, {}).actions.empty());
  EXPECT_TRUE(all(enter));

  OpenLayers collision;
  collision.collision = true;
  collision.collision_apply_to_others = true;
  PassEvents collide{{press(named(ChordKeyKind::Enter)), PassEvent::typed("q")}, 0, false};
  EXPECT_EQ(route_keys(collide, collision, keymap, {}).actions,
            std::vector<Action>{(act::Collision{true, 255})});
  EXPECT_TRUE(all(collide));

  OpenLayers about;
  about.about = true;
  PassEvents escape{{press(named(ChordKeyKind::Escape)), PassEvent::typed("x")}, 0, false};
  routing = route_keys(escape, about, keymap, {});
  EXPECT_TRUE(routing.close_pages);
  EXPECT_TRUE(all(escape));

  OpenLayers form;
  form.form = true;
  PassEvents form_keys{{press(named(ChordKeyKind::Escape), kCtrl), PassEvent::typed("a"),
                        press(named(ChordKeyKind::Escape))},
                       0,
                       false};
  routing = route_keys(form_keys, form, keymap, {});
  EXPECT_EQ(routing.actions, std::vector<Action>{(act::Form{forms::action::Cancel{}})});
  EXPECT_EQ(removed(form_keys), (std::vector<bool>{false, false, true}));

  OpenLayers run_editor;
  run_editor.run_editor = true;
  PassEvents run_keys{{press(named(ChordKeyKind::Escape))}, 0, false};
  routing = route_keys(run_keys, run_editor, keymap, {});
  EXPECT_TRUE(routing.close_run_editor) << "recorded, carried out after the drawing";
  EXPECT_TRUE(routing.actions.empty());

  OpenLayers picker;
  picker.picker = true;
  PassEvents picker_keys{{press(named(ChordKeyKind::Escape)), press(letter('S'), kCtrl)}, 0, false};
  routing = route_keys(picker_keys, picker, keymap, {});
  EXPECT_EQ(removed(picker_keys), (std::vector<bool>{false, false}));
  EXPECT_TRUE(routing.actions.empty()) << "no shortcut under a picker";

  OpenLayers settings;
  settings.settings = true;
  PassEvents settings_keys{
      {press(letter('S'), kCtrl), press(named(ChordKeyKind::Escape))}, 0, false};
  routing = route_keys(settings_keys, settings, keymap, {});
  EXPECT_TRUE(routing.close_settings);
  EXPECT_TRUE(routing.actions.empty());
  settings.settings_capturing = true;
  PassEvents capturing{{press(named(ChordKeyKind::Escape))}, 0, false};
  EXPECT_FALSE(route_keys(capturing, settings, keymap, {}).close_settings);
  EXPECT_FALSE(capturing.events[0].removed);

  PassEvents plain{{press(letter('P'), KeyMods{true, false, true, false})}, 0, false};
  EXPECT_EQ(commands_of(route_keys(plain, OpenLayers{}, keymap, {}).actions),
            std::vector<CommandId>{CommandId::WorkbenchCommandPalette});
}

}  // namespace
}  // namespace vem::workbench::shell

namespace vem::workbench::shell {
namespace {

TEST(SearchBox, TypingOpensThePaletteWithTheText) {
  struct Case {
    const char* name;
    std::vector<PassEvent> events;
    std::optional<Action> action;
  };
  const PassEvent enter = PassEvent::key(ChordKey::named(ChordKeyKind::Enter), true);
  const std::vector<Case> cases = {
      {"leading blanks dropped",
       {PassEvent::typed("  g"), PassEvent::typed("it")},
       act::CommandPalette{"git"}},
      {"Enter alone opens the empty palette",
       {enter},
       act::Command{CommandId::WorkbenchCommandPalette}},
      {"blanks alone do nothing", {PassEvent::typed("   ")}, std::nullopt},
      {"Ctrl+Enter is not Enter",
       {PassEvent::key(ChordKey::named(ChordKeyKind::Enter), true,
                       KeyMods{true, false, false, false})},
       std::nullopt},
  };
  for (const Case& c : cases) {
    PassEvents pass{c.events, 0, false};
    EXPECT_EQ(take_search_box_input(pass), c.action) << c.name;
  }
  PassEvents pass{
      {PassEvent::typed("a"), enter, PassEvent::key(ChordKey::letter('A'), false)}, 0, false};
  (void)take_search_box_input(pass);
  EXPECT_TRUE(pass.events[0].removed);
  EXPECT_TRUE(pass.events[1].removed);
  EXPECT_FALSE(pass.events[2].removed);
}

}  // namespace
}  // namespace vem::workbench::shell
