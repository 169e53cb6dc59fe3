#include "workbench/shell/key_routing.h"

namespace vem::workbench::shell {
namespace {

KeyPress press_of(const PassEvent& event) {
  return KeyPress{event.physical, event.logical,    event.mods.ctrl,
                  event.mods.alt, event.mods.shift, event.repeat};
}

// Nothing under a dialog, a collision prompt or the About and updates pages
// may react to the keyboard.
void remove_keyboard(PassEvents& pass) {
  for (PassEvent& event : pass.events) {
    if (event.keyboard()) event.removed = true;
  }
}

// Takes the first press of `key` (optionally only without modifiers).
bool take_press(PassEvents& pass, ChordKeyKind key, bool plain = false) {
  for (PassEvent& event : pass.events) {
    if (event.removed || !event.presses(key)) continue;
    if (plain && (event.mods.ctrl || event.mods.alt || event.mods.shift || event.mods.super)) {
      continue;
    }
    event.removed = true;
    return true;
  }
  return false;
}

bool has_press(const PassEvents& pass, ChordKeyKind key) {
  for (const PassEvent& event : pass.events) {
    if (!event.removed && event.presses(key)) return true;
  }
  return false;
}

}  // namespace

std::vector<CommandId> take_shortcuts(PassEvents& pass, const Keymap& keymap,
                                      const ShortcutContext& context) {
  std::vector<CommandId> taken;
  bool swallow_text = false;
  for (PassEvent& event : pass.events) {
    if (event.removed) continue;
    if (event.kind == PassEventKind::Text) {
      if (swallow_text) {
        swallow_text = false;
        event.removed = true;
      }
      continue;
    }
    if (!event.is_press()) continue;
    swallow_text = false;
    const ShortcutDecision decision = match_shortcut(keymap, press_of(event), context);
    if (decision.outcome == ShortcutDecision::Outcome::Pass) continue;
    event.removed = true;
    swallow_text = true;
    if (decision.outcome == ShortcutDecision::Outcome::Run) taken.push_back(*decision.command);
  }
  return taken;
}

std::optional<Action> take_search_box_input(PassEvents& pass) {
  std::string text;
  bool enter = false;
  for (PassEvent& event : pass.events) {
    if (event.removed) continue;
    if (event.kind == PassEventKind::Text) {
      text += event.text;
      event.removed = true;
    } else if (event.presses(ChordKeyKind::Enter) && event.mods == KeyMods{}) {
      enter = true;
      event.removed = true;
    }
  }
  const std::size_t start = text.find_first_not_of(" \t\n\r\f\v");
  if (start != std::string::npos) return act::CommandPalette{text.substr(start)};
  if (enter) return act::Command{CommandId::WorkbenchCommandPalette};
  return std::nullopt;
}

Routing route_keys(PassEvents& pass, const OpenLayers& layers, const Keymap& keymap,
                   const ShortcutContext& context) {
  Routing routing;
  if (layers.dialog) {
    for (const PassEvent& event : pass.events) {
      if (event.removed) continue;
      if (layers.dialog_default && event.presses(ChordKeyKind::Enter)) {
        routing.actions.push_back(act::AnswerDialog{*layers.dialog_default});
      } else if (event.presses(ChordKeyKind::Escape)) {
        routing.actions.push_back(act::AnswerDialog{3});
      }
    }
    remove_keyboard(pass);
  } else if (layers.collision) {
    if (take_press(pass, ChordKeyKind::Escape, true) ||
        take_press(pass, ChordKeyKind::Enter, true)) {
      routing.actions.push_back(act::Collision{layers.collision_apply_to_others, 255});
    }
    remove_keyboard(pass);
  } else if (layers.about || layers.updates) {
    routing.close_pages = has_press(pass, ChordKeyKind::Escape);
    remove_keyboard(pass);
  } else if (layers.form) {
    if (take_press(pass, ChordKeyKind::Escape, true)) {
      routing.actions.push_back(act::Form{forms::action::Cancel{}});
    }
  } else if (layers.branches || layers.branch_report || layers.history || layers.picker ||
             layers.replace_preview) {
    // Those views read their keys themselves.
  } else if (layers.run_editor) {
    routing.close_run_editor = take_press(pass, ChordKeyKind::Escape);
  } else if (layers.env_editor) {
    routing.close_env_editor = take_press(pass, ChordKeyKind::Escape);
  } else if (!layers.settings) {
    for (CommandId command : take_shortcuts(pass, keymap, context)) {
      routing.actions.push_back(act::Command{command});
    }
  } else if (!layers.settings_capturing) {
    routing.close_settings = take_press(pass, ChordKeyKind::Escape);
  }
  return routing;
}

}  // namespace vem::workbench::shell
