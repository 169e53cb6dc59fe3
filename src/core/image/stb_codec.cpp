#include "core/image/stb_codec.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/image/decoded_image.h"

namespace {

// Every allocation of the decoders goes through here, so no damaged header
// can make them ask for more than the cap.
void* limited_malloc(std::size_t size) {
  if (size > vem::core::image::kMaxDecoderAllocation) return nullptr;
  return std::malloc(size);
}
void* limited_realloc(void* block, std::size_t size) {
  if (size > vem::core::image::kMaxDecoderAllocation) return nullptr;
  return std::realloc(block, size);
}

}  // namespace

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STBI_MALLOC(size) limited_malloc(size)
#define STBI_REALLOC(block, size) limited_realloc(block, size)
#define STBI_FREE(block) std::free(block)

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace vem::core::image::codec {
namespace {

std::unexpected<CoreError> codec_failure() {
  const char* reason = stbi_failure_reason();
  return fail(CoreError::Message{
      reason != nullptr && *reason != '\0' ? std::string(reason) : std::string("unknown error")});
}

std::unexpected<CoreError> too_large_for_codec() {
  return fail(CoreError::Message{"Image too large"});
}

bool fits_int(std::span<const std::uint8_t> data) {
  return data.size() <= INT_MAX;
}

}  // namespace

Result<PictureSize> picture_size(std::span<const std::uint8_t> data) {
  if (!fits_int(data)) return too_large_for_codec();
  int width = 0;
  int height = 0;
  int components = 0;
  if (stbi_info_from_memory(data.data(), static_cast<int>(data.size()), &width, &height,
                            &components) == 0) {
    return codec_failure();
  }
  return PictureSize{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

Result<Picture> decode_still(std::span<const std::uint8_t> data) {
  if (!fits_int(data)) return too_large_for_codec();
  int width = 0;
  int height = 0;
  int components = 0;
  stbi_uc* pixels = stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &width,
                                          &height, &components, 4);
  if (pixels == nullptr) return codec_failure();
  Picture picture;
  picture.width = static_cast<std::uint32_t>(width);
  picture.height = static_cast<std::uint32_t>(height);
  const std::size_t size = std::size_t{picture.width} * picture.height * 4;
  picture.rgba.assign(pixels, pixels + size);
  stbi_image_free(pixels);
  return picture;
}

struct GifReader::State {
  stbi__context context{};
  stbi__gif gif{};
  bool ended = false;
};

GifReader::GifReader(std::span<const std::uint8_t> data) : state_(std::make_unique<State>()) {
  std::memset(&state_->gif, 0, sizeof state_->gif);
  const int length = fits_int(data) ? static_cast<int>(data.size()) : 0;
  stbi__start_mem(&state_->context, data.data(), length);
}

GifReader::~GifReader() {
  std::free(state_->gif.out);
  std::free(state_->gif.history);
  std::free(state_->gif.background);
}

Result<std::variant<GifFrame, GifEnd>> GifReader::next(const std::uint8_t* two_back) {
  if (state_->ended) return GifEnd{};
  int components = 0;
  stbi_uc* canvas = stbi__gif_load_next(&state_->context, &state_->gif, &components, 4,
                                        const_cast<stbi_uc*>(two_back));
  if (canvas == reinterpret_cast<stbi_uc*>(&state_->context)) {
    state_->ended = true;
    return GifEnd{};
  }
  if (canvas == nullptr) {
    state_->ended = true;
    return codec_failure();
  }
  const std::size_t size = std::size_t{width()} * height() * 4;
  return GifFrame{std::span<const std::uint8_t>(canvas, size),
                  std::chrono::milliseconds(state_->gif.delay)};
}

std::uint32_t GifReader::width() const {
  return static_cast<std::uint32_t>(state_->gif.w);
}
std::uint32_t GifReader::height() const {
  return static_cast<std::uint32_t>(state_->gif.h);
}

}  // namespace vem::core::image::codec
