#include "core/fileops/sibling_names.h"

#include <algorithm>
#include <cerrno>

#include <fmt/format.h>
#include <sys/stat.h>

#include "core/unicode/case_mapping.h"
#include "core/workspace/canonical_path.h"
#include "core/workspace/random_uuid.h"

namespace vem::core::fileops {
namespace {

bool is_free(const std::filesystem::path& folder, const std::string& candidate,
             const std::set<std::string>& taken) {
  if (taken.contains(unicode::to_lower(candidate))) return false;
  struct stat status {};
  return ::lstat((folder / candidate).c_str(), &status) != 0 && errno == ENOENT;
}

}  // namespace

std::filesystem::path temp_sibling(const std::filesystem::path& path, std::string_view tag) {
  const auto last = path.filename();
  const std::string name =
      (last.empty() || last == "." || last == "..") ? std::string() : workspace::path_text(last);
  std::string random = workspace::random_uuid_v4();
  std::erase(random, '-');
  return path.parent_path() / fmt::format(".{}.vemi-{}-{}", name, tag, random.substr(0, 8));
}

Result<std::string> free_name(const std::filesystem::path& folder, std::string_view name,
                              bool is_folder, const std::set<std::string>& taken) {
  if (is_free(folder, std::string(name), taken)) return std::string(name);
  std::string_view stem = name;
  std::string_view extension;
  const auto dot = name.rfind('.');
  if (!is_folder && dot != std::string_view::npos && dot != 0) {
    stem = name.substr(0, dot);
    extension = name.substr(dot);
  }
  std::string candidate = fmt::format("{} copy{}", stem, extension);
  if (is_free(folder, candidate, taken)) return candidate;
  for (int n = 2; n <= 9999; ++n) {
    candidate = fmt::format("{} copy {}{}", stem, n, extension);
    if (is_free(folder, candidate, taken)) return candidate;
  }
  return fail(CoreError::Other{fmt::format("no free name for a copy of {}", name)});
}

}  // namespace vem::core::fileops
