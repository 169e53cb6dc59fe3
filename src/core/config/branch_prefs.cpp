#include "core/config/branch_prefs.h"

#include "core/config/config_store.h"
#include "core/config/file_names.h"
#include "core/json/fields.h"

namespace vem::core::config {

template <json::RecordOf<RepoBranchPrefs> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("favorites", self.favorites);
  visit("unfavorites", self.unfavorites);
}

template <json::RecordOf<BranchPrefs> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("repos", self.repos);
}

Status read_json(const json::Node& node, RepoBranchPrefs& out) {
  return json::read_fields(node, out, "RepoBranchPrefs");
}

json::Value to_json(const RepoBranchPrefs& prefs) {
  return json::write_fields(prefs);
}

Status read_json(const json::Node& node, BranchPrefs& out) {
  return json::read_fields(node, out, "BranchPrefs");
}

json::Value to_json(const BranchPrefs& prefs) {
  return json::write_fields(prefs);
}

BranchPrefs ConfigStore::load_branch_prefs() const {
  return load<BranchPrefs>(kBranchPrefsFile);
}

Status ConfigStore::save_branch_prefs(const BranchPrefs& prefs) const {
  return save(kBranchPrefsFile, prefs);
}

}  // namespace vem::core::config
