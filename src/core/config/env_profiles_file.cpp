// "environment-profiles.json": loaded as read (neither cleaned nor validated)
// and saved privately, since it may hold literal variable values.

#include "core/config/config_store.h"
#include "core/config/file_names.h"
#include "core/env_profiles/profile_store.h"

namespace vem::core::config {

env_profiles::ProfileStore ConfigStore::load_env_profiles() const {
  return load<env_profiles::ProfileStore>(kEnvProfilesFile);
}

Status ConfigStore::save_env_profiles(const env_profiles::ProfileStore& store) const {
  return save_private(kEnvProfilesFile, store);
}

}  // namespace vem::core::config
