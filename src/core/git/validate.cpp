#include "core/git/validate.h"

#include <fmt/format.h>

#include "core/git/git_text.h"
#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"

namespace vem::core::git {
namespace {

CoreError invalid(std::string text) {
  return CoreError::InvalidArgument{std::move(text)};
}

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

}  // namespace

Status validate_rel_path(std::string_view path) {
  const auto refuse = [&] { return fail(invalid(fmt::format("invalid path: {}", path))); };
  if (path.empty()) return refuse();
  if (path.front() == '/' || path.front() == ':' || path.front() == '\\') return refuse();
  if (path.find('\0') != std::string_view::npos) return refuse();
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return refuse();
    start = end + 1;
  }
  return {};
}

Status validate_revision(std::string_view revision) {
  if (revision.empty()) return fail(invalid("Type a tag, a branch or a commit."));
  if (revision.size() > 256 || revision.front() == '-' || has_white_space_or_control(revision)) {
    return fail(invalid(fmt::format("'{}' is not a tag, branch or commit.", revision)));
  }
  return {};
}

Status validate_commit_id(std::string_view id) {
  if (!is_commit_id(id)) return fail(invalid(fmt::format("invalid commit: {}", id)));
  return {};
}

Status validate_branch_name(std::string_view name) {
  const auto refuse = [&] { return fail(invalid(fmt::format("invalid branch name: {}", name))); };
  if (name.empty()) return refuse();
  if (name.front() == '.' || name.front() == '-' || name.front() == '/') return refuse();
  if (name.back() == '.' || name.back() == '/') return refuse();
  if (name.ends_with(".lock")) return refuse();
  for (const std::string_view bad : {"..", "@{", "//"}) {
    if (name.find(bad) != std::string_view::npos) return refuse();
  }
  std::size_t at = 0;
  while (at < name.size()) {
    const auto decoded = unicode::decode_utf8(name, at);
    const char32_t c = decoded.scalar;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return refuse();
    if (c == U' ' || c == U'~' || c == U'^' || c == U':' || c == U'?' || c == U'*' || c == U'[' ||
        c == U'\\') {
      return refuse();
    }
    at += decoded.length;
  }
  return {};
}

}  // namespace vem::core::git
