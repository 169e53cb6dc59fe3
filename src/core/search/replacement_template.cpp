#include "core/search/replacement_template.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace vem::core::search {
namespace {

bool is_template_ref_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::size_t template_ref_length(std::string_view text) {
  return static_cast<std::size_t>(std::ranges::find_if_not(text, is_template_ref_char) -
                                  text.begin());
}

// The text of the group a reference names, or nothing.
std::string_view template_group_text(std::string_view ref, std::span<const std::string_view> groups,
                                     const std::map<std::string, int>& names) {
  std::optional<std::size_t> index;
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(ref.data(), ref.data() + ref.size(), number);
  if (end == ref.data() + ref.size()) {
    // All digits; a number too large to read names no group either.
    if (error == std::errc()) index = number;
  } else if (const auto named = names.find(std::string(ref)); named != names.end()) {
    index = static_cast<std::size_t>(named->second);
  }
  if (!index || *index >= groups.size()) return {};
  return groups[*index];
}

}  // namespace

std::string expand_template(std::string_view replace_with, std::span<const std::string_view> groups,
                            const std::map<std::string, int>& names) {
  std::string out;
  std::size_t pos = 0;
  while (pos < replace_with.size()) {
    const std::size_t dollar = replace_with.find('$', pos);
    out += replace_with.substr(pos, dollar - pos);
    if (dollar == std::string_view::npos) break;

    const std::string_view rest = replace_with.substr(dollar + 1);
    if (rest.starts_with('$')) {
      out += '$';
      pos = dollar + 2;
      continue;
    }
    if (rest.starts_with('{')) {
      const std::size_t length = template_ref_length(rest.substr(1));
      if (length > 0 && rest.substr(1 + length).starts_with('}')) {
        out += template_group_text(rest.substr(1, length), groups, names);
        pos = dollar + 1 + length + 2;
        continue;
      }
    } else if (const std::size_t length = template_ref_length(rest); length > 0) {
      out += template_group_text(rest.substr(0, length), groups, names);
      pos = dollar + 1 + length;
      continue;
    }
    out += '$';
    pos = dollar + 1;
  }
  return out;
}

}  // namespace vem::core::search
