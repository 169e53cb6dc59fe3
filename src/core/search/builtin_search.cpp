#include "core/search/builtin_search.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error/error_text.h"
#include "core/os/unique_fd.h"
#include "core/search/catalog_walk.h"
#include "core/search/matcher.h"
#include "core/search/walker.h"
#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"

namespace vem::core::search::builtin {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The exclusions of a built-in search: ".git", then the workspace's
// globs, then the options'. A refused glob is named with its "!".
std::expected<ExclusionRules, std::string> exclusion_rules(
    std::span<const std::string> extra_excludes, const SearchOptions& options) {
  ExclusionRules rules;
  const auto add = [&](std::string_view glob) -> std::expected<void, std::string> {
    auto added = rules.add(glob);
    if (added) return {};
    const std::string prefix = fmt::format("invalid glob {}: ", glob);
    const std::string cause_text = added.error().to_string();
    std::string_view cause = cause_text;
    if (cause.starts_with(prefix)) cause.remove_prefix(prefix.size());
    return std::unexpected(fmt::format("invalid glob !{}: {}", glob, cause));
  };
  if (auto added = add(".git"); !added) return std::unexpected(added.error());
  for (std::span<const std::string> globs :
       {extra_excludes, std::span<const std::string>(options.exclude)}) {
    for (const std::string& glob : globs) {
      const std::string_view trimmed = unicode::trim_white_space(glob);
      if (trimmed.empty()) continue;
      if (auto added = add(trimmed); !added) return std::unexpected(added.error());
    }
  }
  return rules;
}

// The whole file.
Result<std::string> read_file(const std::string& path, std::size_t size_hint) {
  const os::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return fail(CoreError::from_errno(errno));
  std::string content;
  content.resize(size_hint + 1);
  std::size_t filled = 0;
  while (true) {
    if (filled == content.size()) content.resize(content.size() * 2 + 4096);
    const ssize_t got = ::read(fd.get(), content.data() + filled, content.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(CoreError::from_errno(errno));
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  content.resize(filled);
  return content;
}

// The matching lines of a file's content. The expression looks for the
// next candidate in the rest of the file, so lines without one cost no
// per-line work; a line holding a candidate is matched again on its own,
// and is reported at most once.
std::vector<LineMatch> scan(const matcher::Matcher& matcher, std::string_view content) {
  std::vector<LineMatch> lines;
  std::size_t position = 0;
  std::uint64_t line_feeds = 0;
  std::size_t counted_to = 0;
  while (auto candidate = matcher.find_candidate(content, position)) {
    const std::size_t before = content.substr(position, candidate->start - position).rfind('\n');
    const std::size_t line_start =
        before == std::string_view::npos ? position : position + before + 1;
    std::size_t line_end = content.find('\n', line_start);
    if (line_end == std::string_view::npos) line_end = content.size();
    line_feeds += static_cast<std::uint64_t>(
        std::count(content.begin() + static_cast<std::ptrdiff_t>(counted_to),
                   content.begin() + static_cast<std::ptrdiff_t>(line_start), '\n'));
    counted_to = line_start;
    const std::string_view line = content.substr(line_start, line_end - line_start);
    std::vector<MatchRange> ranges = matcher.line_matches(line);
    if (!ranges.empty()) lines.push_back(LineMatch::build(line_feeds + 1, line, std::move(ranges)));
    if (line_end == content.size()) break;
    position = line_end + 1;
  }
  return lines;
}

class Visitor : public EntryVisitor {
 public:
  Visitor(engine::Shared& shared, const std::string& root, const SearchOptions& options,
          matcher::Matcher matcher)
      : shared_(shared), root_(root), options_(options), matcher_(std::move(matcher)) {}

  VisitAnswer visit(WalkResult result) override {
    if (shared_.stop().stopped()) return VisitAnswer::Quit;
    if (auto* error = std::get_if<WalkError>(&result)) {
      shared_.problem(error->text());
      return VisitAnswer::Continue;
    }
    return search(std::get<WalkEntry>(result)) ? VisitAnswer::Continue : VisitAnswer::Quit;
  }

 private:
  bool search(const WalkEntry& entry) {
    struct stat info {};
    const bool regular =
        entry.kind == EntryKind::File ||
        (entry.depth == 0 && ::stat(entry.path.c_str(), &info) == 0 && S_ISREG(info.st_mode));
    if (!regular) return true;

    const std::optional<std::string_view> below = catalog::below_root(root_, entry.path);
    if (!below) return true;
    FileMatches file;
    if (auto exact = catalog::rel_string(*below)) {
      file.path = std::move(*exact);
    } else {
      file.path = unicode::to_valid_utf8(*below);
      std::replace(file.path.begin(), file.path.end(), '\\', '/');
      file.path_exact = false;
    }
    if (shared_.skipped(file.path)) return true;

    if (::stat(entry.path.c_str(), &info) != 0) {
      shared_.problem(fmt::format("{}: {}", file.path, error_text(errno)));
      return true;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > options_.max_file_bytes) return true;
    auto content = read_file(entry.path, static_cast<std::size_t>(size));
    if (!content) {
      shared_.problem(fmt::format("{}: {}", file.path, content.error().to_string()));
      return true;
    }
    std::string_view text = *content;
    if (std::memchr(text.data(), '\0', text.size()) != nullptr) return true;
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

    file.lines = scan(matcher_, text);
    if (file.lines.empty()) return true;
    file.text_exact = unicode::is_valid_utf8(text);
    return shared_.file(std::move(file));
  }

  engine::Shared& shared_;
  const std::string& root_;
  const SearchOptions& options_;
  matcher::Matcher matcher_;
};

}  // namespace

Summary run(engine::Shared& shared, const std::filesystem::path& root, const SearchOptions& options,
            std::span<const std::string> extra_excludes,
            std::chrono::steady_clock::time_point start) {
  auto matcher = matcher::Matcher::create(options);
  if (!matcher)
    return shared.summary(Outcome::invalid_pattern(matcher.error().to_string()), 0, start);
  auto rules = exclusion_rules(extra_excludes, options);
  if (!rules) return shared.summary(Outcome::invalid_pattern(rules.error()), 0, start);

  const std::string root_text = root.string();
  std::vector<std::filesystem::path> roots;
  for (const std::string& scope : options.paths)
    roots.push_back(root / scope);
  if (roots.empty()) roots.push_back(root);
  for (const std::filesystem::path& walked : roots) {
    struct stat info {};
    if (::lstat(walked.c_str(), &info) == 0) continue;
    const auto below = catalog::below_root(root_text, walked.native());
    shared.problem(fmt::format("{}: not found",
                               below && !below->empty() ? std::string(*below) : walked.string()));
  }

  WalkOptions walk;
  walk.hidden = options.hidden;
  walk.ignore_files = !options.no_ignore;
  walk.exclusions = std::make_shared<const ExclusionRules>(std::move(*rules));
  walk.exclusion_base = root;
  walk.start_thread = shared.start_thread();
  Walker(std::move(roots), std::move(walk)).run_parallel([&] {
    return std::make_unique<Visitor>(shared, root_text, options, *matcher);
  });

  const Outcome outcome = shared.stop().stopped() ? Outcome::cancelled() : Outcome::finished();
  return shared.summary(outcome, 0, start);
}

}  // namespace vem::core::search::builtin
