#include "core/runtime/root.h"

#include <cerrno>

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error/error_text.h"
#include "core/runtime/fs_at.h"
#include "core/workspace/canonical_path.h"

namespace vem::core::runtime {
namespace {

// A set value that is empty or relative counts as unset.
std::optional<std::string> absolute_variable(const config::Environment& env,
                                             std::string_view name) {
  std::optional<std::string> value = env.variable(name);
  if (!value || !value->starts_with('/')) return std::nullopt;
  return value;
}

}  // namespace

std::string_view debug_name(BaseSource source) {
  switch (source) {
    case BaseSource::Override:
      return "Override";
    case BaseSource::XdgRuntimeDir:
      return "XdgRuntimeDir";
    case BaseSource::TempDir:
      return "TempDir";
  }
  return "TempDir";
}

Location Location::from_env(const config::Environment& env) {
  // All three are read on every call, whichever one wins.
  const std::optional<std::string> override_dir = absolute_variable(env, "VEMI_RUNTIME_DIR");
  const std::optional<std::string> xdg = absolute_variable(env, "XDG_RUNTIME_DIR");
  // A relative TMPDIR would put the root wherever the process happens to
  // start, so only an absolute one is taken.
  const std::optional<std::string> tmp = absolute_variable(env, "TMPDIR");

  if (override_dir) return at(*override_dir, BaseSource::Override);
  if (xdg && private_dir(*xdg, true)) return at(*xdg, BaseSource::XdgRuntimeDir);
  return at(tmp ? *tmp : std::string("/tmp"), BaseSource::TempDir);
}

Location Location::at(std::filesystem::path base, BaseSource source) {
  Location location;
  location.root =
      source == BaseSource::TempDir ? base / fmt::format("vemi-{}", geteuid()) : base / "vemi";
  location.base = std::move(base);
  location.source = source;
  return location;
}

Status Location::ensure_root() const {
  if (::mkdir(root.c_str(), 0700) == 0) return {};
  const int error = errno;
  if (error == EEXIST) {
    const auto usable = private_dir(root, false);
    if (usable) return {};
    return fail(
        CoreError::Message{fmt::format("runtime directory {} is not usable: {}",
                                       workspace::path_text(root), usable.error().to_string())});
  }
  return fail(CoreError::Message{fmt::format("cannot make runtime directory {}: {}",
                                             workspace::path_text(root), error_text(error))});
}

Result<bool> Location::check_root() const {
  struct stat meta {};
  if (::lstat(root.c_str(), &meta) != 0) {
    if (errno == ENOENT) return false;
    return fail(CoreError::from_errno(errno));
  }
  if (const Status usable = private_meta(meta); !usable) return fail(usable.error());
  return true;
}

Status private_dir(const std::filesystem::path& path, bool follow_links) {
  struct stat meta {};
  const int status = follow_links ? ::stat(path.c_str(), &meta) : ::lstat(path.c_str(), &meta);
  if (status != 0) return fail(CoreError::Other{error_text(errno)});
  return private_meta(meta);
}

}  // namespace vem::core::runtime
