#pragma once

// The handle on the per-user configuration directory. It is located once at
// start and copied freely: it holds only the directory's path and never
// changes.

#include <filesystem>

#include "core/config/environment.h"
#include "core/error/core_error.h"

namespace vem::core::config {

class ConfigStore {
 public:
  explicit ConfigStore(std::filesystem::path dir) : dir_(std::move(dir)) {}

  // VEMI_CONFIG_DIR, else VEM_IDE_CONFIG_DIR, used unchanged (even when empty
  // or relative); else "vemi" in the platform configuration folder
  // (XDG_CONFIG_HOME when absolute, else ".config" in the home folder), by way
  // of app_dir. Fails with "no configuration directory on this platform" when
  // there is no home folder to fall back on. Nothing is created.
  static Result<ConfigStore> default_location(const Environment& env = Environment::of_process());

  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// The folder "vemi" inside base. When only the older "vem-ide" exists there as
// a real directory, it is renamed to "vemi" and a link "vem-ide" -> "vemi" is
// left behind; if the rename fails the program keeps working in "vem-ide".
std::filesystem::path app_dir(const std::filesystem::path& base);

}  // namespace vem::core::config
