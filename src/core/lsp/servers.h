#pragma once

// Which language servers serve a language and how each is started: the
// built-in table of thirteen servers, merged with the "languageServers"
// setting, the search for their programs (the project's node_modules/.bin
// first, then the program search path) and the Launch recipes. Nothing here
// starts a process or keeps state; a server whose program is missing comes
// back with a text naming what is missing.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/lsp/launch.h"
#include "core/lsp/server_config.h"

namespace vem::core::lsp::servers {

inline constexpr std::uint64_t kMaxPackageJson = 1 << 20;

// The outside lookups, replaceable by callers and tests.
struct ServerLookup {
  // The first executable of that name on the program search path.
  std::function<std::optional<std::filesystem::path>(std::string_view program)> on_path;
  // The data folder of a server for a project.
  std::function<std::filesystem::path(std::string_view name, const std::filesystem::path& root)>
      data_dir;

  // The running system's lookups.
  static ServerLookup system();
};

struct Resolved {
  std::string name;
  std::vector<std::string> languages;
  // The launch when the program was found, else what is missing.
  std::variant<Launch, std::string> launch;
};

// The language id of a file from its name, or nothing.
std::optional<std::string_view> language_id(std::string_view path);

// Every server that serves the language for the project: servers that exist
// only in the settings first (in name order), then the built-in rows.
std::vector<Resolved> resolve(const std::filesystem::path& root, std::string_view language,
                              const std::map<std::string, ServerConfig>& configured,
                              const ServerLookup& lookup);

// Where a program is: "~/..." in the home folder, an absolute path, or a plain
// name in the project's node_modules/.bin and then on the search path.
// Relative paths are not searched.
std::optional<std::filesystem::path> find(const std::filesystem::path& root,
                                          std::string_view program, const ServerLookup& lookup);

Launch launch(std::string_view name, std::filesystem::path program, std::vector<std::string> args,
              const std::filesystem::path& root, const ServerConfig& entry,
              const ServerLookup& lookup);

// The major version written in a package.json, or nothing.
std::optional<std::uint32_t> major_version(const std::filesystem::path& package_json);

// The program in the project's node_modules/.bin when it may be executed.
std::optional<std::filesystem::path> local_bin(const std::filesystem::path& root,
                                               std::string_view program);

std::optional<std::filesystem::path> system_on_path(std::string_view program);
// The cache folder's "vemi/language-servers/<name>/<FNV-1a of the root>".
std::filesystem::path system_data_dir(std::string_view name, const std::filesystem::path& root);

}  // namespace vem::core::lsp::servers
