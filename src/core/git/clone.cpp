#include "core/git/clone.h"

#include <cerrno>
#include <chrono>

#include <asio/awaitable.hpp>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include "core/git/git_text.h"
#include "core/git/ops_advice.h"
#include "core/json/parse.h"
#include "core/log/log.h"
#include "core/os/unique_fd.h"
#include "core/project/names.h"
#include "core/unicode/properties.h"
#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"

namespace vem::core::git::clone {
namespace {

constexpr std::string_view kTarget = "vem_core::git::clone";

bool has_white_space_or_control(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto decoded = unicode::decode_utf8(text, at);
    if (unicode::is_white_space(decoded.scalar) || unicode::is_control_char(decoded.scalar)) {
      return true;
    }
    at += decoded.length;
  }
  return false;
}

bool ascii_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The folder a clone goes into, held open while the clone runs, so that its
// inode cannot be handed to another folder made at the same path meanwhile.
struct HeldFolder {
  os::UniqueFd fd;

  static HeldFolder open(const std::filesystem::path& path) {
    return HeldFolder{
        os::UniqueFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))};
  }
  // Whether `path` still names this folder.
  bool is_at(const std::filesystem::path& path) const {
    struct stat held {};
    struct stat now {};
    if (!fd || ::fstat(fd.get(), &held) != 0 || held.st_nlink == 0) return false;
    if (::lstat(path.c_str(), &now) != 0 || !S_ISDIR(now.st_mode)) return false;
    return held.st_dev == now.st_dev && held.st_ino == now.st_ino;
  }
};

std::error_code remove_entries(const std::filesystem::path& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::error_code one;
    std::filesystem::remove_all(entry.path(), one);
    if (one && !error) error = one;
  }
  return error;
}

}  // namespace

Result<std::string> validate_url(std::string_view text) {
  const std::string_view url = unicode::trim_white_space(text);
  if (url.empty()) return fail(ops::invalid("Enter the repository's URL."));
  if (url.size() > 2048 || has_white_space_or_control(url) || url.front() == '-') {
    return fail(ops::invalid("This is not a repository URL."));
  }
  if (url.find("::") != std::string_view::npos) {
    return fail(ops::invalid("Git remote helpers (transport::address) are not supported."));
  }
  for (const std::string_view scheme :
       {"https://", "http://", "ssh://", "git://", "git+ssh://", "file://"}) {
    if (!starts_with(url, scheme)) continue;
    if (url.size() == scheme.size()) return fail(ops::invalid("The URL has no host."));
    if (scheme == "file://") return std::string(url);
    if (url[scheme.size()] == '/') return fail(ops::invalid("The URL has no host."));
    return std::string(url);
  }
  if (url.find("://") != std::string_view::npos) {
    return fail(ops::invalid("Use an https, ssh, git or file URL."));
  }
  if (url.front() == '/') return std::string(url);
  const auto colon = url.find(':');
  if (colon != std::string_view::npos && colon > 0 &&
      url.substr(0, colon).find('/') == std::string_view::npos && colon + 1 < url.size()) {
    return std::string(url);
  }
  return fail(ops::invalid("Use an https or ssh URL, user@host:path, or a local path."));
}

bool valid_repo(std::string_view text) {
  const auto slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view owner = text.substr(0, slash);
  const std::string_view name = text.substr(slash + 1);
  if (owner.empty() || owner.size() > 39 || owner.front() == '-') return false;
  for (const char c : owner) {
    if (!ascii_alnum(c) && c != '-') return false;
  }
  if (name.empty() || name.size() > 100 || name.front() == '-' || name == "." || name == "..") {
    return false;
  }
  for (const char c : name) {
    if (!ascii_alnum(c) && c != '.' && c != '_' && c != '-') return false;
  }
  return true;
}

std::optional<std::string> folder_name(std::string_view url) {
  std::string_view text = unicode::trim_white_space(url);
  while (!text.empty() && text.back() == '/')
    text.remove_suffix(1);
  const auto cut = text.find_last_of("/:\\");
  if (cut != std::string_view::npos) text.remove_prefix(cut + 1);
  if (text.ends_with(".git")) text.remove_suffix(4);
  auto name = project::clean_name(text);
  if (!name || *name == "." || *name == "..") return std::nullopt;
  return name;
}

Result<Target> target(const std::filesystem::path& parent, std::string_view name) {
  const std::string trimmed(unicode::trim_white_space(name));
  bool bad = trimmed.empty() || trimmed == "." || trimmed == ".." ||
             trimmed.find_first_of("/\\") != std::string::npos;
  std::size_t at = 0;
  while (!bad && at < trimmed.size()) {
    const auto decoded = unicode::decode_utf8(trimmed, at);
    bad = unicode::is_control_char(decoded.scalar);
    at += decoded.length;
  }
  if (bad) return fail(ops::invalid(fmt::format("\"{}\" cannot be a folder name.", trimmed)));
  struct stat info {};
  if (::stat(parent.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return fail(ops::invalid(fmt::format("{} is not a folder.", parent.string())));
  }
  const std::filesystem::path path = parent / trimmed;
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return Target{path, false};
    return fail(CoreError::from_errno(errno));
  }
  if (S_ISDIR(info.st_mode)) {
    std::error_code error;
    const bool empty = std::filesystem::is_empty(path, error);
    if (error) return fail(CoreError::from_error_code(error));
    if (empty) return Target{path, true};
  }
  return fail(ops::invalid(fmt::format("{} already exists.", path.string())));
}

std::optional<Progress> parse_progress(std::string_view line) {
  if (starts_with(line, "remote: ")) line.remove_prefix(8);
  const auto colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::string_view label = line.substr(0, colon);
  for (const char c : label) {
    if (c != ' ' && !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return std::nullopt;
  }
  std::string_view rest = line.substr(colon + 1);
  const auto start = rest.find_first_not_of(" \t\r\n\v\f");
  if (start == std::string_view::npos) return std::nullopt;
  rest.remove_prefix(start);
  const std::string_view word = rest.substr(0, rest.find_first_of(" \t\r\n\v\f"));
  if (word.size() < 2 || word.back() != '%') return std::nullopt;
  const auto value = parse_u64(word.substr(0, word.size() - 1));
  if (!value || *value > 100) return std::nullopt;
  return Progress{std::string(unicode::trim_white_space(label)), static_cast<std::uint8_t>(*value)};
}

Result<std::vector<GhRepo>> parse_repos(std::string_view output) {
  const auto unexpected = [](std::string_view what) {
    return CoreError::Message{fmt::format("unexpected gh output: {}", what)};
  };
  auto value = json::parse(output);
  if (!value) return fail(unexpected(value.error().to_string()));
  const json::Array* array = value->if_array();
  if (array == nullptr) return fail(unexpected("expected an array"));
  std::vector<GhRepo> repos;
  for (const json::Value& item : *array) {
    const json::Object* object = item.if_object();
    if (object == nullptr) return fail(unexpected("expected an object"));
    GhRepo repo;
    const json::Value* name = object->find("nameWithOwner");
    if (name == nullptr || name->if_string() == nullptr) {
      return fail(unexpected("missing field `nameWithOwner`"));
    }
    repo.name_with_owner = *name->if_string();
    if (const json::Value* description = object->find("description")) {
      if (const std::string* text = description->if_string()) {
        repo.description = project::clean_name(*text);
      } else if (!description->is_null()) {
        return fail(unexpected("`description` is not a text"));
      }
    }
    for (const auto& [key, flag] :
         {std::pair{"isPrivate", &repo.is_private}, std::pair{"isFork", &repo.is_fork}}) {
      if (const json::Value* field = object->find(key)) {
        if (const bool* value_flag = field->if_bool()) {
          *flag = *value_flag;
        } else {
          return fail(unexpected(fmt::format("`{}` is not a flag", key)));
        }
      }
    }
    if (const json::Value* updated = object->find("updatedAt")) {
      if (const std::string* text = updated->if_string()) {
        repo.updated_at = *text;
      } else {
        return fail(unexpected("`updatedAt` is not a text"));
      }
    }
    if (valid_repo(repo.name_with_owner)) repos.push_back(std::move(repo));
  }
  return repos;
}

asio::awaitable<Result<std::filesystem::path>> run_clone(process::ToolCommand command,
                                                         Target target, process::Cancel cancel,
                                                         ProgressSink progress) {
  // The clone goes into a folder made here (or the empty one that was there),
  // so that a failure removes that very folder and never a different one
  // that took its place meanwhile.
  bool created = false;
  if (!target.existed_empty) {
    if (::mkdir(target.path.c_str(), 0777) != 0) co_return fail(CoreError::from_errno(errno));
    created = true;
  }
  const HeldFolder held = HeldFolder::open(target.path);
  command = std::move(command).timeout(std::chrono::seconds(kCloneTimeoutSeconds));
  auto output = co_await std::move(command).run_streaming(std::move(cancel),
                                                          [&progress](std::string_view line) {
                                                            if (auto value = parse_progress(line))
                                                              progress(*value);
                                                          });
  if (output) co_return target.path;
  if (held.is_at(target.path)) {
    std::error_code error = remove_entries(target.path);
    if (!error && created) std::filesystem::remove(target.path, error);
    if (error && created) {
      log::warn(kTarget, "cannot remove the partial clone",
                {log::field("dir", target.path.string()), log::field("error", error.message())});
    }
  }
  co_return fail(output.error());
}

asio::awaitable<Result<std::filesystem::path>> clone_url(std::filesystem::path parent,
                                                         std::string name, std::string url,
                                                         process::Cancel cancel,
                                                         ProgressSink progress) {
  auto checked = validate_url(url);
  if (!checked) co_return fail(checked.error());
  auto where = target(parent, name);
  if (!where) co_return fail(where.error());
  process::ToolCommand command =
      process::ToolCommand("git")
          .current_dir(parent)
          .env("LC_ALL", "C")
          .args({"-c", "protocol.ext.allow=never", "clone", "--progress", "--"})
          .arg(*checked)
          .arg(where->path.string());
  co_return co_await run_clone(std::move(command), std::move(*where), std::move(cancel),
                               std::move(progress));
}

asio::awaitable<Result<std::filesystem::path>> clone_github(std::filesystem::path parent,
                                                            std::string name, std::string repo,
                                                            AccountEnv account,
                                                            process::Cancel cancel,
                                                            ProgressSink progress) {
  if (!valid_repo(repo)) {
    co_return fail(ops::invalid(fmt::format("not a GitHub repository: {}", repo)));
  }
  auto where = target(parent, name);
  if (!where) co_return fail(where.error());
  // gh reads the folder before its "--": an absolute path can never pass for
  // one of its options.
  std::error_code absolute_error;
  const std::filesystem::path folder = std::filesystem::absolute(where->path, absolute_error);
  if (absolute_error) co_return fail(CoreError::from_error_code(absolute_error));
  process::ToolCommand command("gh");
  for (auto& [variable, secret] : account) {
    command = std::move(command).secret_env(variable, std::move(secret));
  }
  command = std::move(command)
                .current_dir(parent)
                .env("LC_ALL", "C")
                .args({"repo", "clone", repo, folder.string(), "--", "--progress"});
  co_return co_await run_clone(std::move(command), std::move(*where), std::move(cancel),
                               std::move(progress));
}

}  // namespace vem::core::git::clone
