#pragma once

// Where the runtime root lies: the one folder that holds the instance
// directories of every process of this user. A root is used only when it is a
// directory of the effective user, reached without a symbolic link, with no
// permission bits for group or others; one that fails this is refused, never
// repaired, replaced or removed.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/config/environment.h"
#include "core/error/core_error.h"

namespace vem::core::runtime {

// Where the base folder of the root came from, in the order they are tried.
enum class BaseSource : std::uint8_t {
  Override,       // VEMI_RUNTIME_DIR
  XdgRuntimeDir,  // XDG_RUNTIME_DIR
  TempDir,        // TMPDIR, else /tmp
};

// "Override", "XdgRuntimeDir", "TempDir".
std::string_view debug_name(BaseSource source);

// A plain value, computed afresh whenever it is asked for; it holds no handle.
struct Location {
  std::filesystem::path base;
  // The base plus "vemi", or plus "vemi-" and the effective user id for a
  // temporary folder that several users share.
  std::filesystem::path root;
  BaseSource source = BaseSource::TempDir;

  // VEMI_RUNTIME_DIR when absolute; else XDG_RUNTIME_DIR when absolute and
  // private (links followed); else the temporary folder. A runtime folder that
  // is not private is passed over without a word. Cannot fail.
  static Location from_env(const config::Environment& env = config::Environment::of_process());
  static Location at(std::filesystem::path base, BaseSource source);

  // Makes the root (mode 0700, the base must exist) or tests the one that is
  // there. Fails with "runtime directory {} is not usable: {}" or "cannot make
  // runtime directory {}: {}"; nothing but the root itself is ever created.
  Status ensure_root() const;

  // Creates nothing: false when the root does not exist, true when it exists
  // and is private, else why it cannot be used: CoreError::Other with the
  // reason private_dir gives, or the failed system call.
  Result<bool> check_root() const;

  friend bool operator==(const Location&, const Location&) = default;
};

// Success when the path is a directory of the effective user with no bits for
// group or others. Otherwise CoreError::Other with the reason: "it belongs to
// user {}", "others have access (mode {})", "it is a symbolic link" (only when
// links are not followed), "it is not a directory", or the system's text when
// the metadata cannot be read.
Status private_dir(const std::filesystem::path& path, bool follow_links);

}  // namespace vem::core::runtime
