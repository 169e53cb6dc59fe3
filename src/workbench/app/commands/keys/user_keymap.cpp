#include "workbench/app/commands/keys/user_keymap.h"

#include <algorithm>
#include <set>

#include "workbench/app/commands/command_info.h"
#include "workbench/app/commands/command_title.h"

namespace vem::workbench {
namespace {

// The first pair with the chord whose command has the same scope as `command`.
std::optional<CommandId> first_in_scope(const Keymap& keymap, const Chord& chord,
                                        CommandId command) {
  for (const Binding& binding : keymap.bindings()) {
    if (binding.chord == chord && same_scope(binding.command, command)) {
      return binding.command;
    }
  }
  return std::nullopt;
}

std::vector<Chord> without(std::vector<Chord> chords, const Chord& chord) {
  std::erase(chords, chord);
  return chords;
}

core::json::Value chords_value(const std::vector<Chord>& chords) {
  if (chords.empty()) {
    return core::json::Value();
  }
  if (chords.size() == 1) {
    return core::json::Value(chords.front().display());
  }
  core::json::Array texts;
  for (const Chord& chord : chords) {
    texts.emplace_back(chord.display());
  }
  return core::json::Value(std::move(texts));
}

}  // namespace

std::string Conflict::describe() const {
  if (command) {
    const CommandInfo& row = info(*command);
    std::string text(without_trailing_ellipsis(row.title));
    text += " (";
    text += category_name(row.category);
    text += ")";
    return text;
  }
  return "the editor's " + std::string(editor_action);
}

const Keymap& UserKeymap::effective() const {
  if (!effective_) {
    effective_ = Keymap::with_user(*this).keymap;
  }
  return *effective_;
}

std::vector<Chord> UserKeymap::chords(CommandId command) const {
  return effective().chords_for(command);
}

bool UserKeymap::is_modified(CommandId command) const {
  if (entries_.contains(std::string(info(command).id))) {
    return true;
  }
  return chords(command) != default_chords(command);
}

void UserKeymap::write(CommandId command, const std::vector<Chord>& chords) {
  const std::string id(info(command).id);
  const std::vector<Chord> defaults = default_chords(command);
  if (chords == defaults) {
    UserKeymap without_member = *this;
    without_member.entries_.erase(id);
    without_member.changed();
    const Keymap& keymap = without_member.effective();
    const bool taken = std::any_of(defaults.begin(), defaults.end(), [&](const Chord& chord) {
      const auto holder = first_in_scope(keymap, chord, command);
      return holder && *holder != command;
    });
    if (!taken) {
      entries_.erase(id);
      changed();
      return;
    }
  }
  entries_.insert_or_assign(id, chords_value(chords));
  changed();
}

std::optional<AssignError> UserKeymap::assign(CommandId command, const Chord& chord, bool force,
                                              KeyPlatform platform) {
  if (auto refused = check_bindable(chord, platform)) {
    return refused;
  }
  std::vector<Chord> current = chords(command);
  if (std::find(current.begin(), current.end(), chord) != current.end()) {
    return std::nullopt;
  }
  const std::optional<Conflict> found = conflict(command, chord, platform);
  if (found && !force) {
    return AssignError{AssignError::Kind::Conflict, {}, *found};
  }
  if (found && found->command) {
    write(*found->command, without(chords(*found->command), chord));
  }
  current.push_back(chord);
  write(command, current);
  return std::nullopt;
}

void UserKeymap::remove(CommandId command, const Chord& chord) {
  write(command, without(chords(command), chord));
}

void UserKeymap::restore_all() {
  std::erase_if(entries_, [](const auto& entry) { return find_command(entry.first).has_value(); });
  changed();
}

std::vector<Binding> UserKeymap::restore_conflicts(CommandId command) const {
  const Keymap& keymap = effective();
  std::vector<Binding> clashes;
  for (const Chord& chord : default_chords(command)) {
    const auto holder = first_in_scope(keymap, chord, command);
    if (holder && *holder != command) {
      clashes.push_back(Binding{chord, *holder});
    }
  }
  return clashes;
}

std::optional<Conflict> UserKeymap::conflict(CommandId command, const Chord& chord,
                                             KeyPlatform platform) const {
  const auto holder = first_in_scope(effective(), chord, command);
  if (holder) {
    if (*holder == command) {
      return std::nullopt;
    }
    return Conflict::with_command(*holder);
  }
  if (!info(command).explorer_scoped()) {
    if (const auto action = editor_use(chord, platform)) {
      return Conflict::with_editor(*action);
    }
  }
  return std::nullopt;
}

core::config::KeymapEntries merge_user_keymap(core::config::KeymapEntries base,
                                              const core::config::KeymapEntries& before,
                                              const core::config::KeymapEntries& after) {
  std::set<std::string> names;
  for (const auto& entry : before)
    names.insert(entry.first);
  for (const auto& entry : after)
    names.insert(entry.first);
  for (const std::string& name : names) {
    const auto in_after = after.find(name);
    const auto in_before = before.find(name);
    if (in_after == after.end()) {
      base.erase(name);
    } else if (in_before == before.end() || !(in_before->second == in_after->second)) {
      base.insert_or_assign(name, in_after->second);
    }
  }
  return base;
}

}  // namespace vem::workbench
