#pragma once

// The rope's node layout, shared by its implementation and the invariant
// checks of its tests. Nothing outside the text module includes it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/text/rope.h"

namespace vem::editor::text::detail {

// Chunk bounds: large enough that lookups stay few levels deep and memory
// overhead small, small enough that an edit moves little within its chunk.
inline constexpr std::size_t kLeafCap = 1024;
inline constexpr std::size_t kLeafMin = kLeafCap / 4;
inline constexpr std::size_t kBuildFill = kLeafCap - kLeafCap / 8;
inline constexpr std::size_t kMaxChildren = 16;
inline constexpr std::size_t kMinChildren = kMaxChildren / 4;

struct Leaf final : Node {
  std::uint16_t len = 0;
  char data[kLeafCap];  // only the first len bytes are set

  std::string_view text() const { return {data, len}; }
};

struct Inner final : Node {
  std::uint8_t count = 0;
  TextInfo info[kMaxChildren];
  NodeRef child[kMaxChildren];
};

inline const Leaf& as_leaf(const Node* n) {
  return *static_cast<const Leaf*>(n);
}
inline const Inner& as_inner(const Node* n) {
  return *static_cast<const Inner*>(n);
}

TextInfo measure(std::string_view text);

}  // namespace vem::editor::text::detail
