#pragma once

// What ConfigStore::load_user_run_configs gives: the user's own run
// configurations and the fingerprint of the file they were read from.

#include <string>

#include "core/run/user_file.h"

namespace vem::core::config {

struct UserRunConfigs {
  run::UserFile file;
  // 64 hexadecimal digits; empty when the file could not be read or parsed.
  std::string fingerprint;
};

}  // namespace vem::core::config
