#include "native/desktop/launcher.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "core/process/spawn.h"
#include "core/process/tool_command.h"
#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"
#include "native/desktop/launched_programs.h"

namespace vem::native::desktop {
namespace {

// Starts xdg-open with one argument and all three streams on the null
// device; gives the system's error text when it cannot start.
core::Status start_xdg_open(std::string argument) {
  const auto command =
      core::process::ToolCommand("xdg-open").arg(std::move(argument)).std_command();
  if (!command) {
    if (command.error().is<core::CoreError::ToolMissing>()) {
      return core::fail(core::CoreError::Message{std::strerror(ENOENT)});
    }
    return core::fail(core::CoreError::Message{command.error().to_string()});
  }
  core::process::Command plain = *command;
  plain.stdout_mode = core::process::Stdio::null();
  plain.stderr_mode = core::process::Stdio::null();
  auto spawned = core::process::spawn_process(plain);
  if (!spawned) {
    return core::fail(core::CoreError::Message{std::strerror(spawned.error().os_error())});
  }
  // Without a waiting thread the child stays a zombie until the process
  // ends; nothing is shown for that.
  (void)LaunchedPrograms::of_process().watch(spawned->pid);
  return {};
}

}  // namespace

bool is_openable_url(std::string_view url) {
  if (!url.starts_with("https://")) return false;
  if (!core::unicode::is_valid_utf8(url)) return false;
  for (std::size_t at = 0; at < url.size();) {
    const core::unicode::DecodedScalar next = core::unicode::decode_utf8(url, at);
    if (core::unicode::is_control_char(next.scalar) || core::unicode::is_white_space(next.scalar)) {
      return false;
    }
    at += next.length;
  }
  return true;
}

core::Status open_url(const std::string& url) {
  if (!is_openable_url(url)) {
    return core::fail(core::CoreError::Message{"only https URLs can be opened"});
  }
  auto started = start_xdg_open(url);
  if (!started) {
    return core::fail(
        core::CoreError::Message{fmt::format("xdg-open: {}", started.error().to_string())});
  }
  return {};
}

core::Status reveal(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path folder = path;
  if (!std::filesystem::is_directory(path, error) && path.has_parent_path() &&
      path.parent_path() != path) {
    folder = path.parent_path();
  }
  return start_xdg_open(folder.string());
}

}  // namespace vem::native::desktop
