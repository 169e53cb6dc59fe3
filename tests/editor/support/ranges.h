#pragma once

// Short spellings of the selection ranges the document tests write.

#include <cstddef>

#include "editor/selection/selection.h"

namespace vem::editor::fixtures {

inline selection::Range cursor(std::size_t at) {
  return selection::Range::cursor(at);
}

inline selection::Range span(std::size_t anchor, std::size_t head) {
  return selection::Range::span(anchor, head);
}

}  // namespace vem::editor::fixtures
