#include "native/process_services.h"

#include <iterator>

#include <fmt/format.h>
#include <stb_image.h>

#include "core/log/log.h"
#include "core/os/fd_io.h"

namespace vem::native {

std::expected<gl::Icon, std::string> decode_icon(std::span<const unsigned char> png) {
  int width = 0, height = 0, channels = 0;
  const int length = static_cast<int>(png.size());
  if (!stbi_info_from_memory(png.data(), length, &width, &height, &channels)) {
    return std::unexpected(std::string(stbi_failure_reason()));
  }
  if (channels != 3 && channels != 4) {
    return std::unexpected(fmt::format("unsupported icon colour type {}", channels));
  }
  if (static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 4 >
      static_cast<unsigned long long>(INT32_MAX)) {
    return std::unexpected(std::string("image too large"));
  }
  unsigned char* pixels = stbi_load_from_memory(png.data(), length, &width, &height, &channels, 4);
  if (!pixels) return std::unexpected(std::string(stbi_failure_reason()));
  gl::Icon icon;
  icon.width = width;
  icon.height = height;
  icon.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return icon;
}

std::vector<FallbackFont> find_fallback_fonts() {
  struct Kind {
    const char* kind;
    std::vector<const char*> candidates;
  };
  const Kind kinds[] = {
      {"symbols",
       {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf"}},
      {"symbols2",
       {"/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf",
        "/usr/share/fonts/noto/NotoSansSymbols2-Regular.ttf",
        "/usr/share/fonts/google-noto/NotoSansSymbols2-Regular.ttf"}},
  };
  std::vector<FallbackFont> fonts;
  for (const Kind& kind : kinds) {
    for (const char* path : kind.candidates) {
      const core::Result<std::string> read = core::os::read_file(path);
      if (!read) continue;
      auto bytes = std::make_shared<std::vector<unsigned char>>(read->begin(), read->end());
      core::log::info("vemi::fonts", "fallback font",
                      {core::log::field("kind", kind.kind), core::log::field("path", path)});
      fonts.push_back({fmt::format("fallback-{}", kind.kind), std::move(bytes)});
      break;
    }
  }
  return fonts;
}

}  // namespace vem::native
