#include "editor/syntax/ts/parse_limits.h"

#include <algorithm>

namespace vem::editor::syntax::ts {

namespace {

constexpr std::size_t kMemoryFloor = std::size_t{256} << 20;
constexpr std::size_t kMemoryPerTextByte = 128;

std::size_t memory_for(std::size_t text_bytes) {
  return std::max(kMemoryFloor, text_bytes * kMemoryPerTextByte);
}

}  // namespace

std::string_view stop_name(ParseStop stop) {
  switch (stop) {
    case ParseStop::None:
      return "none";
    case ParseStop::Cancelled:
      return "cancelled";
    case ParseStop::TimeLimit:
      return "time limit";
    case ParseStop::MemoryLimit:
      return "memory limit";
  }
  return "none";
}

ParseLimits ParseLimits::interactive(std::size_t text_bytes) {
  return {std::chrono::milliseconds(15), memory_for(text_bytes)};
}

ParseLimits ParseLimits::background(std::size_t text_bytes) {
  return {std::chrono::seconds(20), memory_for(text_bytes)};
}

}  // namespace vem::editor::syntax::ts
