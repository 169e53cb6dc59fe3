#include "workbench/explorer/effect.h"

#include <algorithm>

namespace vem::workbench::explorer {

Effect Effect::and_also(Effect other) && {
  if (kind == Kind::Nothing) return other;
  if (kind == Kind::List && other.kind == Kind::List) {
    for (std::string& folder : other.folders) {
      if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(std::move(folder));
      }
    }
  }
  return std::move(*this);
}

}  // namespace vem::workbench::explorer
