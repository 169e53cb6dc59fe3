#include "core/image/image_decode.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/image/image_path.h"
#include "core/support/image_fixtures.h"
#include "core/support/temp_tree.h"

namespace vem::core::image {
namespace {

std::span<const std::uint8_t> bytes_of(const std::string& data) {
  return {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
}

std::string error_text(const Result<DecodedImage>& result) {
  return result ? std::string("(decoded)") : result.error().to_string();
}

TEST(ImagePath, NamesImagesByExtensionAlone) {
  const std::pair<const char*, bool> cases[] = {
      {"photo.JPG", true},  {"a/b/c.Jpeg", true}, {"x.png", true},      {"anim.gif", true},
      {"png", false},       {".png", false},      {"a.png.txt", false}, {"a.webp", false},
      {"folder/..", false}, {"a.bmp", false},     {"", false},          {"dir/", false},
      {"x.\xff", false},
  };
  for (const auto& [path, expected] : cases) {
    EXPECT_EQ(is_image_path(path), expected) << path;
  }
}

TEST(ImageDecode, PngKeepsItsAlphaAndGreyBecomesOpaque) {
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 128, 0, 255, 0, 0, 0, 0, 255, 255, 9, 9, 9, 1};
  const std::string png = test::encode_png(2, 2, 4, rgba);
  const Result<DecodedImage> image = decode(bytes_of(png));
  ASSERT_TRUE(image) << error_text(image);
  EXPECT_EQ(image->kind, ImageKind::Png);
  EXPECT_EQ(image->width, 2u);
  EXPECT_EQ(image->height, 2u);
  EXPECT_EQ(image->bytes, png.size());
  EXPECT_FALSE(image->loops);
  EXPECT_FALSE(image->truncated);
  ASSERT_EQ(image->frames.size(), 1u);
  EXPECT_EQ(image->frames[0].rgba, rgba);
  EXPECT_EQ(image->frames[0].delay.count(), 0);

  const std::string grey = test::encode_png(2, 1, 1, {10, 200});
  const Result<DecodedImage> opaque = decode(bytes_of(grey));
  ASSERT_TRUE(opaque) << error_text(opaque);
  EXPECT_EQ(opaque->frames[0].rgba,
            (std::vector<std::uint8_t>{10, 10, 10, 255, 200, 200, 200, 255}));
}

// A 16 × 8 JPEG whose top-left quarter is red and the rest blue; each EXIF
// orientation must bring the red quarter to a known corner.
TEST(ImageDecode, JpegFollowsEachExifOrientation) {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool red = x < 8 && y < 4;
      rgb.insert(rgb.end(), {std::uint8_t(red ? 255 : 0), 0, std::uint8_t(red ? 0 : 255)});
    }
  }
  const std::string jpeg = test::encode_jpeg(16, 8, rgb);
  enum Corner { TopLeft, TopRight, BottomRight, BottomLeft };
  const struct {
    std::uint16_t orientation;
    bool big_endian;
    Corner red;
  } cases[] = {
      {1, true, TopLeft}, {2, true, TopRight}, {3, true, BottomRight},  {4, true, BottomLeft},
      {5, true, TopLeft}, {6, true, TopRight}, {7, false, BottomRight}, {8, false, BottomLeft},
      {9, true, TopLeft},  // out of range: left as stored
  };
  for (const auto& c : cases) {
    const Result<DecodedImage> image =
        decode(bytes_of(test::with_exif_orientation(jpeg, c.orientation, c.big_endian)));
    ASSERT_TRUE(image) << error_text(image);
    EXPECT_EQ(image->kind, ImageKind::Jpeg);
    const bool turned = c.orientation >= 5 && c.orientation <= 8;
    const std::uint32_t w = turned ? 8 : 16;
    const std::uint32_t h = turned ? 16 : 8;
    ASSERT_EQ(image->width, w) << c.orientation;
    ASSERT_EQ(image->height, h) << c.orientation;
    const auto red_at = [&](std::uint32_t x, std::uint32_t y) {
      const std::uint8_t* p = &image->frames[0].rgba[(y * w + x) * 4];
      return p[0] > 150 && p[2] < 100;
    };
    const std::uint32_t left = w / 4, right = w * 3 / 4, top = h / 4, bottom = h * 3 / 4;
    EXPECT_EQ(red_at(left, top), c.red == TopLeft) << c.orientation;
    EXPECT_EQ(red_at(right, top), c.red == TopRight) << c.orientation;
    EXPECT_EQ(red_at(right, bottom), c.red == BottomRight) << c.orientation;
    EXPECT_EQ(red_at(left, bottom), c.red == BottomLeft) << c.orientation;
  }
}

TEST(ImageDecode, PngFollowsItsExifChunk) {
  // Red then blue; a quarter turn clockwise puts red above blue.
  const std::string png = test::encode_png(2, 1, 3, {255, 0, 0, 0, 0, 255});
  const Result<DecodedImage> image = decode(bytes_of(test::with_png_orientation(png, 6)));
  ASSERT_TRUE(image) << error_text(image);
  EXPECT_EQ(image->width, 1u);
  EXPECT_EQ(image->height, 2u);
  EXPECT_EQ(image->frames[0].rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
}

// Every prefix of every kind of file, and thousands of damaged copies of the
// small ones, ends in a picture or an error: never a crash or an overrun.
TEST(ImageDecode, CutOrDamagedFilesNeverCrash) {
  std::vector<std::uint8_t> rgb(8 * 8 * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i)
    rgb[i] = static_cast<std::uint8_t>(i * 7);
  const std::vector<std::uint8_t> a(16, 1), b(16, 2);
  const std::string files[] = {
      test::with_png_orientation(test::encode_png(8, 8, 3, rgb), 6),
      test::with_exif_orientation(test::encode_jpeg(8, 8, rgb), 8),
      test::make_gif(4, 4, {{a, 5}, {b, 5}}, 2),
  };
  for (const std::string& file : files) {
    for (std::size_t length = 0; length <= file.size(); ++length) {
      const std::string cut = file.substr(0, length);
      const Result<DecodedImage> image = decode(bytes_of(cut));
      if (image) {
        EXPECT_FALSE(image->frames.empty());
        for (const Frame& frame : image->frames) {
          EXPECT_EQ(frame.rgba.size(), std::size_t{image->width} * image->height * 4);
        }
      }
    }
    unsigned seed = 12345;
    for (int round = 0; round < 3000; ++round) {
      std::string damaged = file;
      for (int k = 0; k <= round % 4; ++k) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t at = (seed >> 8) % damaged.size();
        seed = seed * 1103515245u + 12345u;
        damaged[at] = static_cast<char>(seed >> 16);
      }
      (void)decode(bytes_of(damaged));
    }
  }
}

// The decoding library would build a Huffman table of more than 256 codes
// past the end of its room: such a table is refused before it reads any.
TEST(ImageDecode, OversizedHuffmanTableIsRefused) {
  std::string jpeg = test::encode_jpeg(8, 8, std::vector<std::uint8_t>(8 * 8 * 3, 100));
  const std::size_t table = jpeg.find("\xFF\xC4");
  ASSERT_NE(table, std::string::npos);
  jpeg[table + 5 + 14] = '\xFF';  // code counts of the last two lengths
  jpeg[table + 5 + 15] = '\xFF';
  EXPECT_EQ(error_text(decode(bytes_of(jpeg))), "cannot decode the image: Corrupt JPEG");
}

TEST(ImageDecode, DamagedExifIsIgnored) {
  const std::string jpeg = test::encode_jpeg(2, 2, std::vector<std::uint8_t>(12, 90));
  std::string damaged = test::with_exif_orientation(jpeg, 6);
  damaged[2 + 4 + 6 + 4] = '\x7F';  // the first directory's offset now points far past the data
  const Result<DecodedImage> image = decode(bytes_of(damaged));
  ASSERT_TRUE(image) << error_text(image);
  EXPECT_EQ(image->width, 2u);
}

TEST(ImageDecode, GifFramesDelaysAndLoops) {
  const std::vector<std::uint8_t> red(4, 1), green(4, 2), blue(4, 3);
  struct Case {
    std::vector<test::GifFrameSpec> frames;
    std::optional<std::uint16_t> loops_in_file;
    std::optional<std::uint32_t> loops;
    std::vector<long> delays_ms;
  };
  const Case cases[] = {
      {{{red, 0}, {green, 1}, {blue, 2}}, 3, 3, {100, 100, 20}},
      {{{red, 5}, {green, 7}}, 0, std::nullopt, {50, 70}},             // forever
      {{{red, 5}, {green, 7}}, std::nullopt, std::nullopt, {50, 70}},  // no count given
      {{{red, 30}}, 2, 2, {0}},  // a single frame is a still picture
  };
  for (const Case& c : cases) {
    const std::string gif = test::make_gif(2, 2, c.frames, c.loops_in_file);
    const Result<DecodedImage> image = decode(bytes_of(gif));
    ASSERT_TRUE(image) << error_text(image);
    EXPECT_EQ(image->kind, ImageKind::Gif);
    EXPECT_EQ(image->loops, c.loops);
    EXPECT_FALSE(image->truncated);
    ASSERT_EQ(image->frames.size(), c.delays_ms.size());
    for (std::size_t i = 0; i < c.delays_ms.size(); ++i) {
      EXPECT_EQ(
          std::chrono::duration_cast<std::chrono::milliseconds>(image->frames[i].delay).count(),
          c.delays_ms[i]);
    }
  }
  const Result<DecodedImage> image =
      decode(bytes_of(test::make_gif(2, 2, {{red, 0}, {blue, 0}}, std::nullopt)));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->frames[1].rgba, (std::vector<std::uint8_t>{0, 0, 255, 255, 0, 0, 255, 255, 0, 0,
                                                              255, 255, 0, 0, 255, 255}));
}

TEST(ImageDecode, DamagedGifFrames) {
  const std::vector<std::uint8_t> red(4, 1), green(4, 2);
  std::string gif = test::make_gif(2, 2, {{red, 10}, {green, 10}}, std::nullopt);
  const std::vector<std::size_t> images = test::gif_image_offsets(gif);
  ASSERT_EQ(images.size(), 2u);

  std::string second_broken = gif;
  second_broken[images[1]] = '\x99';
  const Result<DecodedImage> kept = decode(bytes_of(second_broken));
  ASSERT_TRUE(kept) << error_text(kept);
  EXPECT_TRUE(kept->truncated);
  ASSERT_EQ(kept->frames.size(), 1u);
  EXPECT_EQ(kept->frames[0].delay.count(), 0);

  std::string first_broken = gif;
  first_broken[images[0]] = '\x99';
  EXPECT_EQ(error_text(decode(bytes_of(first_broken))), "cannot decode the image: Corrupt GIF");

  // Header and trailer without a frame: the empty canvas.
  const Result<DecodedImage> empty = decode(bytes_of(test::make_gif(3, 2, {}, std::nullopt)));
  ASSERT_TRUE(empty) << error_text(empty);
  ASSERT_EQ(empty->frames.size(), 1u);
  EXPECT_EQ(empty->width, 3u);
  EXPECT_EQ(empty->frames[0].rgba, std::vector<std::uint8_t>(3 * 2 * 4, 0));
}

TEST(ImageDecode, RefusesWhatItCannotShow) {
  const std::string png = test::encode_png(2, 2, 4, std::vector<std::uint8_t>(16, 7));
  std::string wide = png;  // IHDR width 20000 (the decoder reads no checksum here)
  wide[16] = 0, wide[17] = 0, wide[18] = 0x4E, wide[19] = 0x20;
  std::string huge = png;  // 16384 × 16384: within the sides, over the allocation cap
  huge[16] = 0, huge[17] = 0, huge[18] = 0x40, huge[19] = 0;
  huge[20] = 0, huge[21] = 0, huge[22] = 0x40, huge[23] = 0;
  std::string wide_gif = test::make_gif(2, 2, {}, std::nullopt);
  wide_gif[6] = '\x20', wide_gif[7] = '\x4E';
  const std::pair<std::string, std::string> cases[] = {
      {"", "not a PNG, GIF or JPEG image"},
      {"hello, world\n", "not a PNG, GIF or JPEG image"},
      {std::string("BM\x3a\0\0\0", 6), "Bmp images are not supported (PNG, GIF and JPEG are)"},
      {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16),
       "WebP images are not supported (PNG, GIF and JPEG are)"},
      {std::string("II*\0\x08\0\0\0", 8), "Tiff images are not supported (PNG, GIF and JPEG are)"},
      {wide, "cannot decode the image: 20000 × 2 pixels is over the limit of 16384 pixels a side"},
      {huge, "cannot decode the image: 16384 × 16384 pixels need more than 536870912 bytes"},
      {wide_gif,
       "cannot decode the image: 20000 × 2 pixels is over the limit of 16384 pixels a side"},
  };
  for (const auto& [data, expected] : cases) {
    EXPECT_EQ(error_text(decode(bytes_of(data))), expected) << expected;
  }
  // Cut short: the decoder's own words follow the prefix.
  for (const std::string& cut :
       {png.substr(0, png.size() / 2), png.substr(0, 20), png.substr(0, 8)}) {
    EXPECT_TRUE(error_text(decode(bytes_of(cut))).starts_with("cannot decode the image: "))
        << cut.size();
  }
}

TEST(ImageRead, ChecksTheFileBeforeDecoding) {
  test::TempTree tree;
  const std::vector<std::uint8_t> red(4, 1);
  tree.write("x.png", test::make_gif(2, 2, {{red, 0}}, std::nullopt));  // a GIF by another name
  tree.mkdir("folder.png");
  const std::string png = test::encode_png(1, 1, 4, {1, 2, 3, 4});
  tree.write("exact.png", png);
  std::filesystem::resize_file(tree / "exact.png", kMaxFileBytes);  // zeros after the end chunk
  tree.write("over.png", png);
  std::filesystem::resize_file(tree / "over.png", kMaxFileBytes + 1);
  Result<workspace::Workspace> opened = workspace::Workspace::open(tree.path());
  ASSERT_TRUE(opened);

  const Result<DecodedImage> gif = read(*opened, "x.png");
  ASSERT_TRUE(gif) << error_text(gif);
  EXPECT_EQ(gif->kind, ImageKind::Gif);
  EXPECT_EQ(error_text(read(*opened, "folder.png")), "invalid argument: folder.png is not a file");
  EXPECT_EQ(error_text(read(*opened, "over.png")),
            "file is too large to open (67108865 bytes, limit 67108864 bytes)");
  const Result<DecodedImage> exact = read(*opened, "exact.png");
  ASSERT_TRUE(exact) << error_text(exact);
  EXPECT_EQ(exact->bytes, kMaxFileBytes);
  EXPECT_FALSE(read(*opened, "../outside.png"));
  EXPECT_TRUE(error_text(read(*opened, "missing.png")).starts_with("I/O error: "));
}

}  // namespace
}  // namespace vem::core::image
