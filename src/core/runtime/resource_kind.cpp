#include "core/runtime/resource_kind.h"

#include <cerrno>

#include <fcntl.h>

#include "core/runtime/fs_at.h"

namespace vem::core::runtime {
namespace {

bool lower_hex(std::string_view text) {
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool ascii_alnum(std::string_view text) {
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string_view ResourceKind::prefix() const {
  switch (value_) {
    case Hooks:
      return "hooks";
    case Mcp:
      return "mcp";
    case Env:
      return "env";
    case Orch:
      return "orch";
  }
  return "hooks";
}

std::optional<ResourceKind> ResourceKind::of_dir_name(std::string_view name) {
  const std::size_t dash = name.rfind('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view suffix = name.substr(dash + 1);
  if (suffix.size() != 8 || !lower_hex(suffix)) return std::nullopt;
  const std::string_view word = name.substr(0, dash);
  for (const ResourceKind kind : {Hooks, Mcp, Env, Orch}) {
    if (word == kind.prefix()) return kind;
  }
  return std::nullopt;
}

bool ResourceKind::allows(std::string_view name, std::filesystem::file_type type) const {
  using std::filesystem::file_type;
  switch (value_) {
    case Hooks:
      return type == file_type::socket && name == "hooks.sock";
    case Mcp:
      if (type == file_type::socket) return name == "mcp.sock";
      return type == file_type::regular && name.size() >= 13 && name.starts_with("session-") &&
             name.ends_with(".json");
    case Env:
      return type == file_type::regular && name.size() > 3 && name.ends_with(".sh") &&
             ascii_alnum(name.substr(0, name.size() - 3));
    case Orch:
      return type == file_type::regular && name == "endpoint.json";
  }
  return false;
}

Status remove_resource_dir(const std::filesystem::path& path) {
  // The folder is reached through its parent, so that the folder itself is
  // never entered through a link.
  const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
  const std::string name = path.filename().native();
  if (name.empty() || name == "." || name == "..") {
    return fail(CoreError::Other{"not a directory (or a symbolic link)"});
  }
  const os::UniqueFd dir(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) {
    if (errno == ENOENT) return {};
    return fail(CoreError::from_errno(errno));
  }
  return remove_resource_dir_at(dir.get(), name.c_str());
}

}  // namespace vem::core::runtime
