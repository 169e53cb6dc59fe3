#include "core/fileops/entry_names.h"

#include <fmt/format.h>

#include "core/unicode/properties.h"
#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"

namespace vem::core::fileops {

namespace {

std::unexpected<CoreError> refuse_entry_name(std::string reason) {
  return fail(CoreError::InvalidArgument{std::move(reason)});
}

}  // namespace

Status check_name_for(std::string_view name) {
  if (name == "." || name == "..") {
    return refuse_entry_name(fmt::format("\"{}\" cannot be used as a name.", name));
  }
  if (name.empty()) return refuse_entry_name("A name is required.");
  if (name.find_first_of("/\\") != std::string_view::npos) {
    return refuse_entry_name("A name cannot contain a path separator (/ or \\).");
  }
  if (name.find('\0') != std::string_view::npos) {
    return refuse_entry_name("A name cannot contain a NUL character.");
  }
  if (unicode::trim_white_space(name).empty()) {
    return refuse_entry_name("A name cannot be only spaces.");
  }
  if (name.size() > kMaxNameBytes) {
    return refuse_entry_name(
        fmt::format("The name is too long ({} bytes, at most {}).", name.size(), kMaxNameBytes));
  }
  for (std::size_t at = 0; at < name.size();) {
    const auto scalar = unicode::decode_utf8(name, at);
    if (unicode::is_control_char(scalar.scalar)) {
      return refuse_entry_name("A name cannot contain control characters.");
    }
    at += scalar.length == 0 ? 1 : scalar.length;
  }
  return {};
}

Result<std::vector<std::string>> split_new_path_for(std::string_view typed) {
  if (typed.empty()) return refuse_entry_name("A name is required.");
  if (typed.front() == '/' || typed.front() == '\\') {
    return refuse_entry_name(
        "The name must be relative to the folder, not start with a separator.");
  }
  std::vector<std::string> names;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = typed.find_first_of("/\\", start);
    const std::string_view part =
        typed.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty()) return refuse_entry_name("The path has an empty folder name.");
    names.emplace_back(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  for (const auto& name : names) {
    if (Status checked = check_name_for(name); !checked) return fail(checked.error());
  }
  return names;
}

}  // namespace vem::core::fileops
