#pragma once

// Bounds on one parse. Error recovery on a half-typed file can keep the
// parser busy for minutes and make it grow without end, so every parse has a
// deadline, a ceiling on the memory it may take, and may be called off.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vem::editor::syntax::ts {

// Why a parse ended without a tree of its own.
enum class ParseStop : std::uint8_t {
  None,         // it ran to the end
  Cancelled,    // its owner called it off (a newer edit, a closed document)
  TimeLimit,    // it ran past its time
  MemoryLimit,  // it grew past its memory
};

// "time limit", "memory limit", ...: for log records.
std::string_view stop_name(ParseStop stop);

struct ParseLimits {
  // Wall time from the start of the parse.
  std::chrono::nanoseconds time = std::chrono::seconds(20);
  // Bytes the parser's own allocations may grow by during the parse.
  std::size_t memory = std::size_t{512} << 20;

  // What a parse on the UI thread may take before it is handed to the
  // background: a part of one frame.
  static ParseLimits interactive(std::size_t text_bytes);
  // A parse on the worker. A healthy parse takes about 25 to 50 bytes per
  // byte of text; the memory ceiling leaves ample room above that.
  static ParseLimits background(std::size_t text_bytes);
};

}  // namespace vem::editor::syntax::ts
