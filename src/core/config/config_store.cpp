#include "core/config/config_store.h"

#include <system_error>

#include "core/config/log_target.h"
#include "core/log/log.h"

namespace vem::core::config {
namespace {

namespace fs = std::filesystem;

}  // namespace

Result<ConfigStore> ConfigStore::default_location(const Environment& env) {
  for (std::string_view name : {"VEMI_CONFIG_DIR", "VEM_IDE_CONFIG_DIR"}) {
    if (auto dir = env.variable(name)) return ConfigStore(fs::path(std::move(*dir)));
  }
  fs::path base;
  if (const auto xdg = env.variable("XDG_CONFIG_HOME"); xdg && xdg->starts_with('/')) {
    base = *xdg;
  } else if (const auto home = home_folder(env)) {
    base = *home / ".config";
  } else {
    return fail(CoreError::Other{"no configuration directory on this platform"});
  }
  return ConfigStore(app_dir(base));
}

fs::path app_dir(const fs::path& base) {
  fs::path current = base / "vemi";
  fs::path older = base / "vem-ide";

  // Only a real directory is moved: the link an earlier move left behind, or
  // anything else under the old name, is left alone.
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(older, ec))) return current;
  // A current folder that exists in any form, or that cannot be looked at,
  // wins over the move.
  if (fs::symlink_status(current, ec).type() != fs::file_type::not_found) return current;

  fs::rename(older, current, ec);
  if (ec) {
    log::warn(
        kLogTarget, "cannot move the directory to its new name",
        {log::field("from", older.string()), log::field("error", CoreError::from_error_code(ec))});
    return older;
  }
  log::info(kLogTarget, "moved to the new name",
            {log::field("from", older.string()), log::field("to", current.string())});
  fs::create_directory_symlink("vemi", older, ec);
  if (ec) {
    log::warn(
        kLogTarget, "no link left at the old name",
        {log::field("at", older.string()), log::field("error", CoreError::from_error_code(ec))});
  }
  return current;
}

}  // namespace vem::core::config
