#include "core/search/gitignore_rules.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/os/unique_fd.h"

namespace vem::core::search {
namespace {

// git refuses pattern files above this size; so do we, rather than read
// whatever a stray huge file holds.
constexpr off_t kMaxFileBytes = 100 * 1024 * 1024;

// Spaces at the end go unless escaped with "\"; a final lone "\" keeps the
// line as it is.
std::string_view trim_trailing_spaces(std::string_view line) {
  std::size_t last_space = std::string_view::npos;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ') {
      if (last_space == std::string_view::npos) last_space = i;
    } else if (c == '\\') {
      ++i;
      if (i == line.size()) return line;
      last_space = std::string_view::npos;
    } else {
      last_space = std::string_view::npos;
    }
  }
  return last_space == std::string_view::npos ? line : line.substr(0, last_space);
}

}  // namespace

Status GitignoreRules::add_line(std::string_view line) {
  return add(line, 0, nullptr);
}

Status GitignoreRules::add(std::string_view line, std::size_t number,
                           const std::shared_ptr<const std::string>& source) {
  if (line.empty() || line.front() == '#') return {};
  IgnoreRule rule;
  std::string_view pattern = line;
  if (pattern.front() == '!') {
    rule.negated = true;
    pattern.remove_prefix(1);
  }
  if (pattern.ends_with('/')) {
    rule.dir_only = true;
    pattern.remove_suffix(1);
  }
  rule.anchored = pattern.find('/') != std::string_view::npos;
  if (pattern.starts_with('/')) pattern.remove_prefix(1);
  if (pattern.empty()) return {};
  auto glob = Glob::compile(pattern);
  if (!glob) return fail(std::move(glob.error()));
  rule.glob = std::move(*glob);
  rule.text = std::string(line);
  rule.source = source;
  rule.line = number;
  rules_.push_back(std::move(rule));
  return {};
}

GitignoreRules GitignoreRules::parse(std::string_view text,
                                     std::shared_ptr<const std::string> source) {
  GitignoreRules rules;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    ++number;
    if (line.empty() || line.front() == '#') continue;
    if (line.ends_with('\r')) line.remove_suffix(1);
    // A line git cannot match is one it never applies: leaving it out
    // gives the same result.
    (void)rules.add(trim_trailing_spaces(line), number, source);
  }
  return rules;
}

GitignoreRules GitignoreRules::read_file(const std::filesystem::path& file, bool follow_links) {
  // O_NONBLOCK keeps a fifo under an ignore file's name from stalling the
  // walk; it changes nothing for a regular file.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (follow_links ? 0 : O_NOFOLLOW);
  const os::UniqueFd fd(::open(file.c_str(), flags));
  if (!fd.valid()) return {};
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileBytes) {
    return {};
  }
  std::string text;
  text.resize(static_cast<std::size_t>(info.st_size));
  std::size_t filled = 0;
  while (filled < text.size()) {
    const ssize_t got = ::read(fd.get(), text.data() + filled, text.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {};
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  text.resize(filled);
  return parse(text, std::make_shared<const std::string>(file.string()));
}

const IgnoreRule* GitignoreRules::last_match(std::string_view path, bool is_dir) const {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  for (auto rule = rules_.rbegin(); rule != rules_.rend(); ++rule) {
    if (rule->dir_only && !is_dir) continue;
    if (rule->anchored ? rule->glob.matches(path) : rule->glob.matches_name(name)) return &*rule;
  }
  return nullptr;
}

}  // namespace vem::core::search
