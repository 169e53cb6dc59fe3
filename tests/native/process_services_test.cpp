// The window icon's decoding.

#include "native/process_services.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "native/embedded.h"

namespace vem::native {
namespace {

std::vector<unsigned char> png_of(int channels, const std::vector<unsigned char>& pixels) {
  std::vector<unsigned char> out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<unsigned char>*>(context);
        bytes->insert(bytes->end(), static_cast<unsigned char*>(data),
                      static_cast<unsigned char*>(data) + size);
      },
      &out, 2, 1, channels, pixels.data(), 2 * channels);
  return out;
}

TEST(WindowIcon, TheBuiltInIconIs256SquareRgba) {
  const auto icon = decode_icon(embedded::window_icon_png);
  ASSERT_TRUE(icon) << icon.error();
  EXPECT_EQ(icon->width, 256);
  EXPECT_EQ(icon->height, 256);
  EXPECT_EQ(icon->rgba.size(), 256u * 256u * 4u);
}

TEST(WindowIcon, RgbGainsAnOpaqueAlphaAndGreyIsRefused) {
  const auto rgb = decode_icon(png_of(3, {10, 20, 30, 40, 50, 60}));
  ASSERT_TRUE(rgb) << rgb.error();
  EXPECT_EQ(rgb->rgba, (std::vector<unsigned char>{10, 20, 30, 255, 40, 50, 60, 255}));
  const auto grey = decode_icon(png_of(1, {7, 8}));
  ASSERT_FALSE(grey);
  EXPECT_EQ(grey.error(), "unsupported icon colour type 1");
  EXPECT_FALSE(decode_icon(std::vector<unsigned char>{1, 2, 3}));
}

}  // namespace
}  // namespace vem::native
