#include "core/lsp/servers.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <system_error>

#include <fmt/format.h>
#include <unistd.h>

#include "core/config/config_store.h"
#include "core/config/environment.h"
#include "core/json/parse.h"
#include "core/lsp/types/json_access.h"
#include "core/os/fd_io.h"
#include "core/process/tool_command.h"
#include "core/unicode/utf8.h"

namespace vem::core::lsp::servers {
namespace {

struct Candidate {
  std::string_view program;
  std::vector<std::string_view> args;
};

struct Row {
  std::string_view name;
  std::vector<std::string_view> languages;
  std::vector<Candidate> candidates;
};

const std::vector<Row>& table() {
  static const std::vector<Row> rows = {
      {"typescript",
       {"typescript", "typescriptreact", "javascript", "javascriptreact"},
       {{"typescript-language-server", {"--stdio"}}}},
      {"kotlin", {"kotlin"}, {{"kotlin-lsp", {"--stdio"}}, {"intellij-server", {"--stdio"}}}},
      {"jdtls", {"java"}, {{"jdtls", {"-data", "{data}"}}}},
      {"bash", {"shellscript"}, {{"bash-language-server", {"start"}}}},
      {"rust-analyzer", {"rust"}, {{"rust-analyzer", {}}}},
      {"pyright",
       {"python"},
       {{"pyright-langserver", {"--stdio"}}, {"basedpyright-langserver", {"--stdio"}}}},
      {"gopls", {"go"}, {{"gopls", {}}}},
      {"taplo", {"toml"}, {{"taplo", {"lsp", "stdio"}}, {"tombi", {"lsp"}}}},
      {"json", {"json", "jsonc"}, {{"vscode-json-language-server", {"--stdio"}}}},
      {"yaml", {"yaml"}, {{"yaml-language-server", {"--stdio"}}}},
      {"html", {"html"}, {{"vscode-html-language-server", {"--stdio"}}}},
      {"css", {"css", "scss", "less"}, {{"vscode-css-language-server", {"--stdio"}}}},
      {"marksman", {"markdown"}, {{"marksman", {"server"}}}},
  };
  return rows;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 28> kExtensions{{
    {"ts", "typescript"},
    {"mts", "typescript"},
    {"cts", "typescript"},
    {"tsx", "typescriptreact"},
    {"js", "javascript"},
    {"mjs", "javascript"},
    {"cjs", "javascript"},
    {"jsx", "javascriptreact"},
    {"kt", "kotlin"},
    {"kts", "kotlin"},
    {"java", "java"},
    {"sh", "shellscript"},
    {"bash", "shellscript"},
    {"rs", "rust"},
    {"py", "python"},
    {"pyi", "python"},
    {"go", "go"},
    {"toml", "toml"},
    {"json", "json"},
    {"jsonc", "jsonc"},
    {"yaml", "yaml"},
    {"yml", "yaml"},
    {"html", "html"},
    {"htm", "html"},
    {"css", "css"},
    {"scss", "scss"},
    {"less", "less"},
    {"md", "markdown"},
}};

std::vector<std::string> owned(const std::vector<std::string_view>& texts) {
  return {texts.begin(), texts.end()};
}

bool contains(const std::vector<std::string>& list, std::string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

bool regular_file_exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

bool is_builtin(std::string_view name) {
  const auto& rows = table();
  return std::any_of(rows.begin(), rows.end(), [&](const Row& row) { return row.name == name; });
}

// The unsigned number before the first ".": an optional "+", then digits.
std::optional<std::uint32_t> leading_number(std::string_view text) {
  text = text.substr(0, text.find('.'));
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

struct Choice {
  std::filesystem::path program;
  std::vector<std::string> args;
};

std::variant<Choice, std::string> typescript_rule(const std::filesystem::path& root,
                                                  const ServerLookup& lookup) {
  const auto seven = [](const std::filesystem::path& package) {
    const auto major = major_version(package);
    return major && *major >= 7;
  };
  const std::vector<std::string> tsc_args = {"--lsp", "--stdio"};
  if (seven(root / "node_modules" / "typescript" / "package.json")) {
    if (auto tsc = local_bin(root, "tsc")) return Choice{std::move(*tsc), tsc_args};
  }
  if (auto server = find(root, "typescript-language-server", lookup))
    return Choice{std::move(*server), {"--stdio"}};
  if (auto tsc = lookup.on_path ? lookup.on_path("tsc") : std::nullopt) {
    std::error_code error;
    const auto real = std::filesystem::canonical(*tsc, error);
    if (!error && real.has_parent_path() && real.parent_path().has_parent_path() &&
        real.parent_path() != real.root_path()) {
      if (seven(real.parent_path().parent_path() / "package.json"))
        return Choice{std::move(*tsc), tsc_args};
    }
  }
  return std::string("typescript-language-server, or TypeScript 7 (tsc --lsp)");
}

std::uint64_t fnv1a(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

}  // namespace

ServerLookup ServerLookup::system() {
  return ServerLookup{system_on_path, system_data_dir};
}

std::optional<std::string_view> language_id(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  for (const auto shell : {".zshrc", ".bashrc", ".profile", ".bash_profile", ".bash_aliases"}) {
    if (name == shell) return "shellscript";
  }
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return std::nullopt;
  std::string extension(name.substr(dot + 1));
  for (auto& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (extension == "markdown") return "markdown";
  for (const auto& [key, id] : kExtensions) {
    if (key == extension) return id;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> local_bin(const std::filesystem::path& root,
                                               std::string_view program) {
  const auto folder = root / "node_modules" / ".bin";
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
  const auto path = folder / program;
  if (!std::filesystem::exists(path, error) || ::access(path.c_str(), X_OK) != 0)
    return std::nullopt;
  return path;
}

std::optional<std::filesystem::path> find(const std::filesystem::path& root,
                                          std::string_view program, const ServerLookup& lookup) {
  if (program.size() >= 2 && program.starts_with("~/")) {
    const auto home = config::home_folder(config::Environment::of_process());
    if (!home) return std::nullopt;
    auto path = *home / program.substr(2);
    if (!regular_file_exists(path)) return std::nullopt;
    return path;
  }
  if (program.starts_with('/')) {
    if (!regular_file_exists(program)) return std::nullopt;
    return std::filesystem::path(program);
  }
  if (program.empty() || program.find_first_of("/\\") != std::string_view::npos)
    return std::nullopt;
  if (auto local = local_bin(root, program)) return local;
  return lookup.on_path ? lookup.on_path(program) : std::nullopt;
}

std::optional<std::uint32_t> major_version(const std::filesystem::path& package_json) {
  std::error_code error;
  const auto size = std::filesystem::file_size(package_json, error);
  if (error || size > kMaxPackageJson) return std::nullopt;
  const Result<std::string> read = os::read_file(package_json.c_str());
  if (!read) return std::nullopt;
  const std::string& text = *read;
  const auto value = json::parse(text);
  if (!value) return std::nullopt;
  const auto* version = types::string_at(*value, "version");
  if (version == nullptr) return std::nullopt;
  return leading_number(*version);
}

Launch launch(std::string_view name, std::filesystem::path program, std::vector<std::string> args,
              const std::filesystem::path& root, const ServerConfig& entry,
              const ServerLookup& lookup) {
  constexpr std::string_view kData = "{data}";
  for (auto& arg : args) {
    if (arg.find(kData) == std::string::npos) continue;
    const auto folder = unicode::to_valid_utf8(lookup.data_dir(name, root).native());
    std::string replaced;
    std::size_t at = 0;
    for (auto hit = arg.find(kData); hit != std::string::npos; hit = arg.find(kData, at)) {
      replaced.append(arg, at, hit - at);
      replaced += folder;
      at = hit + kData.size();
    }
    replaced.append(arg, at);
    arg = std::move(replaced);
  }
  Launch out;
  out.name = std::string(name);
  out.program = std::move(program);
  out.args = std::move(args);
  out.env.assign(entry.env.begin(), entry.env.end());
  out.root = root;
  out.initialization_options = entry.initialization_options;
  out.settings = entry.settings;
  return out;
}

std::vector<Resolved> resolve(const std::filesystem::path& root, std::string_view language,
                              const std::map<std::string, ServerConfig>& configured,
                              const ServerLookup& lookup) {
  std::vector<Resolved> out;
  for (const auto& [name, entry] : configured) {
    if (is_builtin(name) || entry.enabled == false) continue;
    if (!entry.languages || !contains(*entry.languages, language)) continue;
    Resolved resolved{name, *entry.languages, std::string("no command is set")};
    if (entry.command) {
      if (auto program = find(root, *entry.command, lookup)) {
        resolved.launch =
            launch(name, std::move(*program), entry.args.value_or(std::vector<std::string>{}), root,
                   entry, lookup);
      } else {
        resolved.launch = *entry.command;
      }
    }
    out.push_back(std::move(resolved));
  }
  static const ServerConfig kNothingSet;
  for (const auto& row : table()) {
    const auto found = configured.find(std::string(row.name));
    const ServerConfig& entry = found != configured.end() ? found->second : kNothingSet;
    if (entry.enabled == false) continue;
    auto languages = entry.languages ? *entry.languages : owned(row.languages);
    if (!contains(languages, language)) continue;
    std::variant<Choice, std::string> choice = std::string();
    if (entry.command) {
      if (auto program = find(root, *entry.command, lookup)) {
        choice = Choice{std::move(*program), owned(row.candidates.front().args)};
      } else {
        choice = *entry.command;
      }
    } else if (row.name == "typescript") {
      choice = typescript_rule(root, lookup);
    } else {
      std::string missing;
      for (const auto& candidate : row.candidates) {
        if (auto program = find(root, candidate.program, lookup)) {
          choice = Choice{std::move(*program), owned(candidate.args)};
          break;
        }
        if (!missing.empty()) missing += " or ";
        missing += candidate.program;
        choice = missing;
      }
    }
    Resolved resolved{std::string(row.name), std::move(languages), std::string()};
    if (auto* chosen = std::get_if<Choice>(&choice)) {
      if (entry.args) chosen->args = *entry.args;
      resolved.launch = launch(row.name, std::move(chosen->program), std::move(chosen->args), root,
                               entry, lookup);
    } else {
      resolved.launch = std::get<std::string>(choice);
    }
    out.push_back(std::move(resolved));
  }
  return out;
}

std::optional<std::filesystem::path> system_on_path(std::string_view program) {
  return process::resolve_program(std::filesystem::path(program));
}

std::filesystem::path system_data_dir(std::string_view name, const std::filesystem::path& root) {
  const auto env = config::Environment::of_process();
  std::filesystem::path base;
  if (auto cache = env.variable("XDG_CACHE_HOME"); cache && cache->starts_with('/')) {
    base = *cache;
  } else if (auto home = config::home_folder(env)) {
    base = *home / ".cache";
  } else {
    std::error_code error;
    base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
  }
  return config::app_dir(base) / "language-servers" / name /
         fmt::format("{:016x}", fnv1a(unicode::to_valid_utf8(root.native())));
}

}  // namespace vem::core::lsp::servers
