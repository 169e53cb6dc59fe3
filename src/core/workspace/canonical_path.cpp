#include "core/workspace/canonical_path.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "core/unicode/utf8.h"

namespace vem::core::workspace {

namespace fs = std::filesystem;

Result<fs::path> canonical_path(const fs::path& path) {
  // realpath rather than fs::canonical: it keeps the errno the caller reports.
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                       &std::free);
  if (!resolved) return fail(CoreError::from_errno(errno));
  return fs::path(resolved.get());
}

std::string path_text(const fs::path& path) {
  return unicode::to_valid_utf8(path.native());
}

bool is_within(const fs::path& root, const fs::path& path) {
  auto inner = path.begin();
  for (auto outer = root.begin(); outer != root.end(); ++outer) {
    // A trailing separator shows up as an empty last component; it asks nothing.
    if (outer->empty()) continue;
    if (inner == path.end() || *inner != *outer) return false;
    ++inner;
  }
  return true;
}

}  // namespace vem::core::workspace
