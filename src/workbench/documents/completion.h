#pragma once

// The completion popup of one editor view.

#include <cstdint>
#include <string>
#include <vector>

namespace vem::workbench::documents {

struct Completion {
  std::vector<std::string> labels;   // never empty
  std::vector<std::string> details;  // one per label; empty for buffer words
  std::uint64_t anchor = 0;          // chars; where the replaced text begins
  std::size_t selected = 0;
  std::uint64_t cursor = 0;    // the cursor it was opened for
  std::uint64_t revision = 0;  // the text revision it was opened at
  bool from_server = false;

  friend bool operator==(const Completion&, const Completion&) = default;
};

}  // namespace vem::workbench::documents
