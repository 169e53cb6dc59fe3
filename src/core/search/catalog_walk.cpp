#include "core/search/catalog_walk.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "core/unicode/utf8.h"

namespace vem::core::search::catalog {
namespace {

// Eight bytes at a time: paths are nearly always ASCII.
bool is_ascii(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, sizeof word);
    if ((word & 0x8080808080808080ull) != 0) return false;
  }
  for (; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0x80) != 0) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> rel_string(std::string_view relative) {
  // A "/" never falls inside a UTF-8 sequence: the whole text is valid
  // exactly when each component is.
  if (!is_ascii(relative) && !unicode::is_valid_utf8(relative)) return std::nullopt;
  // The common case, a path already in its joined form, is itself.
  const bool plain = !relative.empty() && !relative.starts_with('/') && !relative.ends_with('/') &&
                     !relative.ends_with("/.") && relative.find("//") == std::string_view::npos &&
                     relative.find("/./") == std::string_view::npos;
  if (plain) return std::string(relative);
  std::string out;
  out.reserve(relative.size());
  bool first = true;
  if (relative.starts_with('/')) {
    out.push_back('/');
    first = false;
  }
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view part = relative.substr(start, end - start);
    start = end + 1;
    if (part.empty() || (part == "." && !first)) continue;
    if (!out.empty()) out += '/';
    out += part;
    first = false;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<std::string_view> below_root(std::string_view root, std::string_view path) {
  while (root.size() > 1 && root.ends_with('/'))
    root.remove_suffix(1);
  if (!path.starts_with(root)) return std::nullopt;
  std::string_view rest = path.substr(root.size());
  if (!rest.empty() && !rest.starts_with('/') && root != "/") return std::nullopt;
  while (true) {
    if (rest.starts_with('/')) {
      rest.remove_prefix(1);
    } else if (rest.starts_with("./") || rest == ".") {
      rest.remove_prefix(rest.size() == 1 ? 1 : 2);
    } else {
      return rest;
    }
  }
}

Result<ExclusionRules> overrides(const std::filesystem::path& /*root*/,
                                 std::span<const std::string> globs) {
  // Anchored at the root by being matched against paths relative to it.
  ExclusionRules rules;
  if (auto added = rules.add_globs(globs); !added) return fail(std::move(added.error()));
  return rules;
}

Walker catalog_walker(const std::filesystem::path& folder, const std::filesystem::path& root,
                      bool hidden, bool no_ignore,
                      std::shared_ptr<const ExclusionRules> exclusions) {
  WalkOptions options;
  options.hidden = hidden;
  options.ignore_files = !no_ignore;
  options.exclusions = std::move(exclusions);
  options.exclusion_base = root;
  return Walker({folder}, std::move(options));
}

}  // namespace vem::core::search::catalog
