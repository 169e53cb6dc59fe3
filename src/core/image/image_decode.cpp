#include "core/image/image_decode.h"

#include <cerrno>
#include <string>
#include <utility>
#include <variant>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/image/exif_orientation.h"
#include "core/image/gif_loops.h"
#include "core/image/image_format.h"
#include "core/image/jpeg_check.h"
#include "core/image/orientation.h"
#include "core/image/stb_codec.h"
#include "core/os/fd_io.h"
#include "core/os/unique_fd.h"

namespace vem::core::image {
namespace {

CoreError message(std::string text) {
  return CoreError::Message{std::move(text)};
}

CoreError cannot_decode(std::string_view reason) {
  return message(fmt::format("cannot decode the image: {}", reason));
}

// Refuses, from the header alone, a picture the decoders would refuse only
// after allocating for it.
Status check_size(std::span<const std::uint8_t> data) {
  const Result<codec::PictureSize> size = codec::picture_size(data);
  if (!size) return fail(cannot_decode(size.error().to_string()));
  if (size->width > kMaxSide || size->height > kMaxSide) {
    return fail(cannot_decode(fmt::format("{} × {} pixels is over the limit of {} pixels a side",
                                          size->width, size->height, kMaxSide)));
  }
  if (std::uint64_t{size->width} * size->height * 4 > kMaxDecoderAllocation) {
    return fail(cannot_decode(fmt::format("{} × {} pixels need more than {} bytes", size->width,
                                          size->height, kMaxDecoderAllocation)));
  }
  return {};
}

Result<DecodedImage> decode_still(std::span<const std::uint8_t> data, ImageKind kind) {
  const std::optional<std::uint16_t> orientation =
      kind == ImageKind::Jpeg ? jpeg_orientation(data) : png_orientation(data);
  Result<Picture> picture = codec::decode_still(data);
  if (!picture) return fail(cannot_decode(picture.error().to_string()));
  Picture upright = apply_orientation(std::move(*picture), orientation.value_or(1));
  DecodedImage image;
  image.width = upright.width;
  image.height = upright.height;
  image.kind = kind;
  image.frames.push_back(Frame{std::move(upright.rgba), std::chrono::nanoseconds(0)});
  return image;
}

std::chrono::nanoseconds shown_for(std::chrono::milliseconds delay) {
  const std::chrono::microseconds micros = delay;
  return micros < kShortestDelay ? kDefaultDelay : micros;
}

Result<DecodedImage> decode_gif(std::span<const std::uint8_t> data) {
  DecodedImage image;
  image.kind = ImageKind::Gif;
  const std::optional<std::uint16_t> loops = gif_loop_count(data);
  if (loops && *loops >= 1) image.loops = *loops;
  codec::GifReader reader(data);
  for (;;) {
    const std::uint8_t* two_back =
        image.frames.size() >= 2 ? image.frames[image.frames.size() - 2].rgba.data() : nullptr;
    Result<std::variant<codec::GifFrame, codec::GifEnd>> step = reader.next(two_back);
    if (!step) {
      if (image.frames.empty()) return fail(cannot_decode(step.error().to_string()));
      image.truncated = true;
      break;
    }
    if (std::holds_alternative<codec::GifEnd>(*step)) break;
    const codec::GifFrame& frame = std::get<codec::GifFrame>(*step);
    image.width = reader.width();
    image.height = reader.height();
    const std::uint64_t frame_bytes = std::uint64_t{image.width} * image.height * 4;
    if (!image.frames.empty() && (image.frames.size() + 1) * frame_bytes > kMaxFrameBytes) {
      image.truncated = true;
      break;
    }
    image.frames.push_back(Frame{std::vector<std::uint8_t>(frame.rgba.begin(), frame.rgba.end()),
                                 shown_for(frame.delay)});
  }
  if (image.frames.empty()) {
    // A file without a single frame still has its canvas: show it empty.
    const codec::PictureSize size = codec::picture_size(data).value_or(codec::PictureSize{});
    image.width = size.width;
    image.height = size.height;
    image.frames.push_back(
        Frame{std::vector<std::uint8_t>(std::size_t{image.width} * image.height * 4, 0), {}});
  }
  if (image.frames.size() == 1) image.frames.front().delay = std::chrono::nanoseconds(0);
  return image;
}

}  // namespace

Result<DecodedImage> read(const workspace::Workspace& workspace, std::string_view path) {
  Result<std::filesystem::path> resolved = workspace.resolve(path);
  if (!resolved) return fail(resolved.error());
  struct stat info {};
  if (::stat(resolved->c_str(), &info) != 0) return fail(CoreError::from_errno(errno));
  if (!S_ISREG(info.st_mode)) {
    return fail(CoreError::InvalidArgument{fmt::format("{} is not a file", path)});
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > kMaxFileBytes) return fail(CoreError::TooLarge{size, kMaxFileBytes});
  // O_NONBLOCK: should a pipe have been put in the file's place since the
  // check, opening it must not wait for a writer.
  const os::UniqueFd fd(::open(resolved->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) return fail(CoreError::from_errno(errno));
  Result<std::string> bytes = os::read_all(fd.get());
  if (!bytes) return fail(bytes.error());
  // The file may have grown since it was measured: the limit still holds.
  if (bytes->size() > kMaxFileBytes) return fail(CoreError::TooLarge{bytes->size(), kMaxFileBytes});
  return decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

Result<DecodedImage> decode(std::span<const std::uint8_t> data) {
  const std::optional<ImageFormat> format = recognise_format(data);
  if (!format) return fail(message("not a PNG, GIF or JPEG image"));
  Result<DecodedImage> image = fail(message(""));
  switch (*format) {
    case ImageFormat::Png:
    case ImageFormat::Jpeg:
    case ImageFormat::Gif: {
      // Before the library reads a single table, the size check included.
      if (*format == ImageFormat::Jpeg && !jpeg_tables_fit(data)) {
        return fail(cannot_decode("Corrupt JPEG"));
      }
      const Status size = check_size(data);
      if (!size) return fail(size.error());
      if (*format == ImageFormat::Gif) {
        image = decode_gif(data);
      } else {
        image = decode_still(data, *format == ImageFormat::Png ? ImageKind::Png : ImageKind::Jpeg);
      }
      break;
    }
    default:
      return fail(message(fmt::format("{} images are not supported (PNG, GIF and JPEG are)",
                                      format_name(*format))));
  }
  if (image) image->bytes = data.size();
  return image;
}

}  // namespace vem::core::image
