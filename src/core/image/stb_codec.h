#pragma once

// The image decoding library behind the image tab, reduced to what the tab
// needs: the picture size from the header, a still picture as 8-bit RGBA, and
// a GIF's frames one at a time, each composed onto the full canvas. Only the
// PNG, JPEG and GIF decoders are built in, and no decoder allocation may
// exceed kMaxDecoderAllocation. The library's own side limit is left above
// kMaxSide so that picture_size reports the real size and the caller can word
// the refusal. Errors are CoreError::Message with the library's own short
// texts ("Corrupt PNG", "Out of memory" ...).

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <variant>

#include "core/error/core_error.h"
#include "core/image/orientation.h"

namespace vem::core::image::codec {

struct PictureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The size the header gives, read without decoding any pixels.
Result<PictureSize> picture_size(std::span<const std::uint8_t> data);

// Decodes a PNG or JPEG whole and converts it to 8-bit RGBA (16-bit samples
// scaled down, grey and palette expanded, a missing alpha made opaque).
Result<Picture> decode_still(std::span<const std::uint8_t> data);

struct GifFrame {
  std::span<const std::uint8_t> rgba;  // the whole canvas; valid until the next call
  std::chrono::milliseconds delay{0};
};
struct GifEnd {};

// Walks the frames of a GIF held in memory, which must outlive the reader.
class GifReader {
 public:
  explicit GifReader(std::span<const std::uint8_t> data);
  ~GifReader();
  GifReader(const GifReader&) = delete;
  GifReader& operator=(const GifReader&) = delete;

  // The next frame, the end of the file, or the error that stopped it.
  // `two_back` is the canvas of the frame before the previous one (null for
  // the first two), which one of the disposal methods restores.
  Result<std::variant<GifFrame, GifEnd>> next(const std::uint8_t* two_back);

  // The canvas size, known once the first frame was read.
  std::uint32_t width() const;
  std::uint32_t height() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vem::core::image::codec
