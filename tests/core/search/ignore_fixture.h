#pragma once

// Real trees in temporary folders and real git as the reference for the
// ignore-rule tests. git runs with HOME and XDG_CONFIG_HOME inside the tree
// and without the system config, so nothing of the machine's own settings
// reaches either side.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/search/git_settings.h"
#include "core/search/ignore_dir.h"
#include "core/support/temp_tree.h"

namespace vem::core::search::fixtures {

// The shared temporary tree in the spelling of the search tests, with a way
// to lay out many paths at once.
class TempTree : public test::TempTree {
 public:
  const std::filesystem::path& root() const { return path(); }

  // A symbolic link at `relative` whose text is `target`.
  void symlink(std::string_view target, std::string_view relative) const { link(relative, target); }

  // A path ending in "/" is made as a folder, any other as an empty file.
  void make(const std::vector<std::string>& paths) const {
    for (const std::string& entry : paths) {
      if (entry.ends_with('/')) {
        mkdir(entry);
      } else if (!std::filesystem::exists(*this / entry)) {
        write(entry, "");
      }
    }
  }
};

struct ProcessResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline ProcessResult run_process(const std::vector<std::string>& argv,
                                 const std::filesystem::path& cwd,
                                 const std::vector<std::string>& env, std::string_view input = {}) {
  ProcessResult result;
  // A child that exits without reading its input must not take the test
  // down with it.
  ::signal(SIGPIPE, SIG_IGN);
  int in_pipe[2];
  int out_pipe[2];
  int err_pipe[2];
  if (::pipe2(in_pipe, O_CLOEXEC) != 0 || ::pipe2(out_pipe, O_CLOEXEC) != 0 ||
      ::pipe2(err_pipe, O_CLOEXEC) != 0) {
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  std::vector<char*> args;
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& var : env)
    envp.push_back(const_cast<char*>(var.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (spawned == 0) {
    // Feed the input and drain both outputs together, so that neither side
    // waits on a full pipe.
    pollfd fds[3] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}, {in_pipe[1], POLLOUT, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    if (input.empty()) {
      ::close(in_pipe[1]);
      fds[2].fd = -1;
    }
    while ((fds[0].fd >= 0 || fds[1].fd >= 0) && ::poll(fds, 3, -1) >= 0) {
      if (fds[2].fd >= 0 && fds[2].revents != 0) {
        const ssize_t put = ::write(fds[2].fd, input.data(), input.size());
        if (put > 0) input.remove_prefix(static_cast<std::size_t>(put));
        if (input.empty() || (put < 0 && errno != EINTR && errno != EAGAIN)) {
          ::close(fds[2].fd);
          fds[2].fd = -1;
        }
      }
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0) continue;
        char buffer[4096];
        const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
        if (got > 0) {
          sinks[i]->append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
          ::close(fds[i].fd);
          fds[i].fd = -1;
        }
      }
    }
    if (fds[2].fd >= 0) ::close(fds[2].fd);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  } else {
    ::close(in_pipe[1]);
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
  }
  return result;
}

// The environment both git and the matcher see: home and configuration
// inside the tree, no system configuration.
inline std::map<std::string, std::string> isolated_env(const std::filesystem::path& home) {
  const char* path = std::getenv("PATH");
  return {
      {"HOME", home.string()},
      {"XDG_CONFIG_HOME", (home / ".config").string()},
      {"GIT_CONFIG_NOSYSTEM", "1"},
      {"PATH", path != nullptr ? path : "/usr/bin:/bin"},
      {"LC_ALL", "C"},
  };
}

inline EnvLookup lookup(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
    const auto found = vars.find(std::string(name));
    if (found == vars.end()) return std::nullopt;
    return found->second;
  };
}

inline ProcessResult run_git(const std::filesystem::path& cwd,
                             const std::map<std::string, std::string>& env,
                             std::vector<std::string> args, std::string_view input = {}) {
  std::vector<std::string> vars;
  for (const auto& [name, value] : env)
    vars.push_back(name + "=" + value);
  args.insert(args.begin(), "git");
  return run_process(args, cwd, vars, input);
}

inline void git_init(const std::filesystem::path& folder,
                     const std::map<std::string, std::string>& env) {
  std::filesystem::create_directories(folder);
  const ProcessResult result = run_git(folder, env, {"init", "-q", "."});
  ASSERT_EQ(result.status, 0) << result.err;
}

// What `git check-ignore -v` reports for one path: the deciding line, if
// any, as "source:line:pattern".
struct GitVerdict {
  std::string rule;  // empty when no line matches
  bool ignored() const {
    const std::size_t colon = rule.rfind(':');
    return !rule.empty() && rule.compare(colon + 1, 1, "!") != 0;
  }
};

inline std::map<std::string, GitVerdict> git_check_ignore(
    const std::filesystem::path& repo, const std::map<std::string, std::string>& env,
    const std::vector<std::string>& paths) {
  std::string input;
  for (const std::string& path : paths)
    input += path + '\0';
  const ProcessResult result =
      run_git(repo, env, {"check-ignore", "--no-index", "-v", "-n", "-z", "--stdin"}, input);
  EXPECT_TRUE(result.status == 0 || result.status == 1) << result.err;
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t nul = result.out.find('\0'); nul != std::string::npos;
       nul = result.out.find('\0', start)) {
    fields.push_back(result.out.substr(start, nul - start));
    start = nul + 1;
  }
  std::map<std::string, GitVerdict> verdicts;
  for (std::size_t i = 0; i + 3 < fields.size(); i += 4) {
    GitVerdict verdict;
    if (!fields[i].empty()) verdict.rule = fields[i] + ":" + fields[i + 1] + ":" + fields[i + 2];
    verdicts[fields[i + 3]] = verdict;
  }
  EXPECT_EQ(verdicts.size(), paths.size()) << result.out << result.err;
  return verdicts;
}

// The rule a walk from `root` towards `relative` stops at, written the way
// git reports it; empty when the walk reaches the path with no line
// deciding. Sources inside `repo` are written relative to it, as git does.
inline std::string walk_decision(const std::filesystem::path& root, std::string_view relative,
                                 const std::filesystem::path& repo, const EnvLookup& env) {
  std::shared_ptr<const IgnoreDir> dir = IgnoreDir::root(root, IgnoreOptions{}, nullptr, env);
  std::string path = dir->path();
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = relative.find('/', start);
    const std::string_view name = relative.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    const std::string entry = path + "/" + std::string(name);
    const IgnoreMatch match = dir->match(entry, std::filesystem::is_directory(entry));
    const bool last = slash == std::string_view::npos;
    if (match.rule != nullptr && (last || match.ignored())) {
      std::string source = *match.rule->source;
      const std::string prefix = repo.string() + "/";
      if (source.starts_with(prefix)) source.erase(0, prefix.size());
      return source + ":" + std::to_string(match.rule->line) + ":" + match.rule->text;
    }
    if (last) return {};
    dir = dir->child(name);
    path = entry;
    start = slash + 1;
  }
}

}  // namespace vem::core::search::fixtures
