#pragma once

// What a debouncer hands its handler: the changes that have settled, or the
// errors its backend met.

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace vem::core::watch {

struct DebouncedEvent {
  std::vector<std::filesystem::path> paths;  // absolute; two for a renaming
  // The backend lost events: everything below the watched folders may have
  // changed.
  bool need_rescan = false;
};

struct DebounceErrors {
  std::vector<std::string> errors;
};

// One call of a debouncer's handler.
using DebounceResult = std::variant<std::vector<DebouncedEvent>, DebounceErrors>;

}  // namespace vem::core::watch
