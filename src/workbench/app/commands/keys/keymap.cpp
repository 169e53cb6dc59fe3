#include "workbench/app/commands/keys/keymap.h"

#include <algorithm>

#include "core/json/value.h"
#include "core/log/log.h"
#include "core/unicode/debug_quoted.h"
#include "core/unicode/trim.h"
#include "workbench/app/commands/command_info.h"
#include "workbench/app/commands/keys/user_keymap.h"

namespace vem::workbench {
namespace {

constexpr std::string_view kTarget = "vem_workbench::keymap";

// The chord texts of a user entry; nothing when the value has another shape.
std::optional<std::vector<std::string_view>> chord_texts(const core::json::Value& value) {
  std::vector<std::string_view> texts;
  if (value.is_null()) {
    return texts;
  }
  if (const std::string* text = value.if_string()) {
    if (!core::unicode::trim_white_space(*text).empty()) {
      texts.push_back(*text);
    }
    return texts;
  }
  if (const core::json::Array* array = value.if_array()) {
    for (const core::json::Value& element : *array) {
      const std::string* text = element.if_string();
      if (text == nullptr) {
        return std::nullopt;
      }
      texts.push_back(*text);
    }
    return texts;
  }
  return std::nullopt;
}

}  // namespace

bool same_scope(CommandId a, CommandId b) {
  return info(a).explorer_scoped() == info(b).explorer_scoped();
}

std::vector<Chord> default_chords(CommandId command) {
  std::vector<Chord> chords;
  const CommandInfo& row = info(command);
  if (row.default_chord) {
    if (const auto chord = Chord::parse(*row.default_chord)) {
      chords.push_back(*chord);
    }
  }
  if (command == CommandId::EditorReformat) {
    chords.push_back(Chord{ChordKey::letter('I'), true, false, true});
  }
  return chords;
}

Keymap Keymap::defaults() {
  // Built once: every window and every user overlay starts from it, and the key
  // bindings page overlays the user keymap for each command it shows.
  static const Keymap built = [] {
    for (const CommandInfo& row : kCommands) {
      if (row.default_chord && !Chord::parse(*row.default_chord)) {
        core::log::error(kTarget, "invalid default key binding",
                         {core::log::field("command", row.id)});
      }
    }
    Keymap keymap;
    for (const CommandInfo& row : kCommands) {
      for (const Chord& chord : default_chords(row.command)) {
        keymap.bindings_.push_back(Binding{chord, row.command});
      }
    }
    return keymap;
  }();
  return built;
}

UserOverlay Keymap::with_user(const UserKeymap& user) {
  UserOverlay result{defaults(), {}};
  std::vector<Binding>& bindings = result.keymap.bindings_;
  for (const auto& [id, value] : user.entries()) {
    const std::optional<CommandId> command = find_command(id);
    if (!command) {
      result.problems.push_back(id + ": no such command");
      continue;
    }
    const auto texts = chord_texts(value);
    if (!texts) {
      result.problems.push_back(id + ": a chord, a list of chords or null is expected");
      continue;
    }
    std::vector<Chord> chords;
    for (std::string_view text : *texts) {
      if (const auto chord = Chord::parse(core::unicode::trim_white_space(text))) {
        chords.push_back(*chord);
      } else {
        result.problems.push_back(id + ": " + core::unicode::debug_quoted(text) +
                                  " is not a key chord");
      }
    }
    if (!texts->empty() && chords.empty()) {
      continue;
    }
    std::erase_if(bindings, [&](const Binding& binding) {
      if (binding.command == *command) {
        return true;
      }
      return same_scope(binding.command, *command) &&
             std::find(chords.begin(), chords.end(), binding.chord) != chords.end();
    });
    for (const Chord& chord : chords) {
      bindings.push_back(Binding{chord, *command});
    }
  }
  return result;
}

std::vector<Chord> Keymap::chords_for(CommandId command) const {
  std::vector<Chord> chords;
  for (const Binding& binding : bindings_) {
    if (binding.command == command) {
      chords.push_back(binding.chord);
    }
  }
  return chords;
}

std::optional<CommandId> Keymap::lookup_in_explorer(const Chord& chord) const {
  std::optional<CommandId> other;
  for (const Binding& binding : bindings_) {
    if (!(binding.chord == chord)) {
      continue;
    }
    if (info(binding.command).explorer_scoped()) {
      return binding.command;
    }
    if (!other) {
      other = binding.command;
    }
  }
  return other;
}

std::optional<CommandId> Keymap::lookup(const Chord& chord) const {
  for (const Binding& binding : bindings_) {
    if (binding.chord == chord && !info(binding.command).explorer_scoped()) {
      return binding.command;
    }
  }
  return std::nullopt;
}

}  // namespace vem::workbench
