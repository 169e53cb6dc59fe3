#pragma once

// A picture decoded for the image tab: one or more frames of straight-alpha
// RGBA with their display times, and the facts the tab's information line
// shows. Built once on a decoding thread, then shared read-only.

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace vem::core::image {

enum class ImageKind : std::uint8_t { Png = 0, Gif = 1, Jpeg = 2 };

// Files over this many bytes are not read.
inline constexpr std::uint64_t kMaxFileBytes = 67'108'864;
// Largest picture side either decoder accepts.
inline constexpr std::uint32_t kMaxSide = 16'384;
// Largest single allocation of a decoder, and the cap on the RGBA bytes of
// the animation frames kept.
inline constexpr std::uint64_t kMaxDecoderAllocation = 536'870'912;
inline constexpr std::uint64_t kMaxFrameBytes = 536'870'912;
// Animation frames shown shorter than this are shown for kDefaultDelay, as
// browsers do: such delays are a common way of writing "no delay".
inline constexpr std::chrono::microseconds kShortestDelay{20'000};
inline constexpr std::chrono::microseconds kDefaultDelay{100'000};

struct Frame {
  std::vector<std::uint8_t> rgba;  // width * height * 4, top row first
  std::chrono::nanoseconds delay{0};
};

struct DecodedImage {
  std::vector<Frame> frames;           // never empty
  std::optional<std::uint32_t> loops;  // a finite number of plays; none: forever
  std::uint64_t bytes = 0;             // the size of the data decoded
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool truncated = false;  // later animation frames were left out
  ImageKind kind = ImageKind::Png;
};

}  // namespace vem::core::image
