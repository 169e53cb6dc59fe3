// "keymap.json": the user's own key bindings as a map of command id to any JSON
// value. The user keymap decides what the values mean; this file keeps them as
// they are.

#include "core/config/config_store.h"
#include "core/config/file_names.h"
#include "core/json/value.h"

namespace vem::core::config {

KeymapEntries ConfigStore::load_keymap() const {
  return load<KeymapEntries>(kKeymapFile);
}

Status ConfigStore::save_keymap(const KeymapEntries& entries) const {
  return save(kKeymapFile, entries);
}

}  // namespace vem::core::config
