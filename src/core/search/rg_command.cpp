#include "core/search/rg_command.h"

#include <fmt/format.h>

#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"

namespace vem::core::search::rg {
namespace {

constexpr const char* kCaseFlags[] = {"--case-sensitive", "--ignore-case", "--smart-case"};

void add_excludes(std::vector<std::string>& out, std::span<const std::string> globs) {
  for (const std::string& glob : globs) {
    const std::string_view trimmed = unicode::trim_white_space(glob);
    if (!trimmed.empty()) out.push_back(fmt::format("--glob=!{}", trimmed));
  }
}

std::string_view without_error_prefixes(std::string_view line) {
  while (line.starts_with("error: "))
    line.remove_prefix(7);
  return line;
}

}  // namespace

std::vector<std::string> args(const SearchOptions& options,
                              std::span<const std::string> extra_excludes) {
  std::vector<std::string> out{"--json", "--no-config"};
  const auto mode = static_cast<std::size_t>(options.case_mode);
  out.emplace_back(kCaseFlags[mode < std::size(kCaseFlags) ? mode : 2]);
  if (!options.regex) out.emplace_back("--fixed-strings");
  if (options.whole_word) out.emplace_back("--word-regexp");
  if (options.hidden) out.emplace_back("--hidden");
  if (options.no_ignore) out.emplace_back("--no-ignore");
  out.emplace_back("--crlf");
  out.push_back(fmt::format("--max-filesize={}", options.max_file_bytes));
  out.emplace_back("--glob=!.git");
  add_excludes(out, extra_excludes);
  add_excludes(out, options.exclude);
  out.push_back("--regexp=" + options.pattern);
  out.emplace_back("--");
  out.insert(out.end(), options.paths.begin(), options.paths.end());
  return out;
}

ResultPath result_path(std::string_view bytes, bool exact) {
  std::string text = unicode::to_valid_utf8(bytes);
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  std::size_t skip = 0;
  while (text.size() - skip >= 2 && text.compare(skip, 2, "./") == 0)
    skip += 2;
  text.erase(0, skip);
  return {std::move(text), exact};
}

std::optional<std::string> pattern_error(std::string_view stderr_text) {
  if (stderr_text.find("regex parse error") == std::string_view::npos &&
      stderr_text.find("error parsing glob") == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view last;
  std::size_t start = 0;
  while (start < stderr_text.size()) {
    std::size_t end = stderr_text.find('\n', start);
    if (end == std::string_view::npos) end = stderr_text.size();
    const std::string_view line = unicode::trim_white_space(stderr_text.substr(start, end - start));
    if (!line.empty()) last = line;
    start = end + 1;
  }
  if (last.empty()) return std::string("invalid pattern");
  return std::string(without_error_prefixes(last));
}

}  // namespace vem::core::search::rg
