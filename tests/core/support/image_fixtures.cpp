#include "core/support/image_fixtures.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace vem::test {
namespace {

void append_to(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<std::size_t>(size));
}

void put16le(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

// LZW codes of width 3 for a 2-bit palette, written least significant bit first.
std::string lzw_stream(const std::vector<std::uint8_t>& indices) {
  std::vector<int> codes;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (i % 2 == 0) codes.push_back(4);  // clear
    codes.push_back(indices[i] & 3);
  }
  codes.push_back(5);  // end of information
  std::string bytes;
  std::uint32_t bits = 0;
  int count = 0;
  for (int code : codes) {
    bits |= static_cast<std::uint32_t>(code) << count;
    count += 3;
    while (count >= 8) {
      bytes.push_back(static_cast<char>(bits & 0xFF));
      bits >>= 8;
      count -= 8;
    }
  }
  if (count > 0) bytes.push_back(static_cast<char>(bits & 0xFF));
  std::string blocks;
  for (std::size_t at = 0; at < bytes.size(); at += 255) {
    const std::size_t size = std::min<std::size_t>(255, bytes.size() - at);
    blocks.push_back(static_cast<char>(size));
    blocks.append(bytes, at, size);
  }
  blocks.push_back('\0');
  return blocks;
}

}  // namespace

std::string encode_png(int width, int height, int components,
                       const std::vector<std::uint8_t>& pixels) {
  std::string out;
  stbi_write_png_to_func(append_to, &out, width, height, components, pixels.data(),
                         width * components);
  return out;
}

std::string encode_jpeg(int width, int height, const std::vector<std::uint8_t>& rgb) {
  std::string out;
  stbi_write_jpg_to_func(append_to, &out, width, height, 3, rgb.data(), 100);
  return out;
}

std::string with_exif_orientation(const std::string& jpeg, std::uint16_t orientation,
                                  bool big_endian) {
  std::string tiff;
  const auto put16 = [&](std::uint16_t v) {
    if (big_endian) {
      tiff.push_back(static_cast<char>(v >> 8));
      tiff.push_back(static_cast<char>(v & 0xFF));
    } else {
      put16le(tiff, v);
    }
  };
  const auto put32 = [&](std::uint32_t v) {
    if (big_endian) {
      put16(static_cast<std::uint16_t>(v >> 16));
      put16(static_cast<std::uint16_t>(v & 0xFFFF));
    } else {
      put16(static_cast<std::uint16_t>(v & 0xFFFF));
      put16(static_cast<std::uint16_t>(v >> 16));
    }
  };
  tiff += big_endian ? "MM" : "II";
  put16(42);
  put32(8);       // the first directory follows the header
  put16(1);       // one entry
  put16(0x0112);  // orientation
  put16(3);       // SHORT
  put32(1);       // one value
  put16(orientation);
  put16(0);  // the rest of the value field
  put32(0);  // no next directory
  std::string segment = "\xFF\xE1";
  const std::size_t length = 2 + 6 + tiff.size();
  segment.push_back(static_cast<char>(length >> 8));
  segment.push_back(static_cast<char>(length & 0xFF));
  segment.append("Exif\0\0", 6);
  segment += tiff;
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

std::string with_png_orientation(const std::string& png, std::uint16_t orientation) {
  // The TIFF body of the JPEG segment, without its six-byte "Exif" prefix.
  const std::string segment = with_exif_orientation(std::string("\xFF\xD8", 2), orientation);
  const std::string tiff = segment.substr(2 + 4 + 6);
  std::string chunk;
  const auto size = static_cast<std::uint32_t>(tiff.size());
  for (int shift : {24, 16, 8, 0})
    chunk.push_back(static_cast<char>((size >> shift) & 0xFF));
  chunk += "eXIf";
  chunk += tiff;
  chunk.append(4, '\0');
  const std::size_t idat = png.find("IDAT") - 4;
  return png.substr(0, idat) + chunk + png.substr(idat);
}

std::string make_gif(std::uint16_t width, std::uint16_t height,
                     const std::vector<GifFrameSpec>& frames, std::optional<std::uint16_t> loops) {
  std::string out = "GIF89a";
  put16le(out, width);
  put16le(out, height);
  out.push_back(static_cast<char>(0x81));  // a global table of 4 colours
  out.push_back('\0');                     // background colour
  out.push_back('\0');                     // aspect ratio
  out.append("\x00\x00\x00\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF", 12);
  if (loops) {
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    put16le(out, *loops);
    out.push_back('\0');
  }
  for (const GifFrameSpec& frame : frames) {
    out.append("\x21\xF9\x04\x00", 4);  // graphic control: no disposal, no transparency
    put16le(out, frame.delay_cs);
    out.append("\x00\x00", 2);
    out.push_back(0x2C);
    put16le(out, 0);
    put16le(out, 0);
    put16le(out, width);
    put16le(out, height);
    out.push_back('\0');  // no local table, not interlaced
    out.push_back(2);     // minimum code size
    out += lzw_stream(frame.indices);
  }
  out.push_back(0x3B);
  return out;
}

std::vector<std::size_t> gif_image_offsets(const std::string& gif) {
  std::vector<std::size_t> offsets;
  // Each image descriptor follows a graphic control block of 8 bytes.
  for (std::size_t at = gif.find("\x21\xF9\x04", 0, 3); at != std::string::npos;
       at = gif.find("\x21\xF9\x04", at + 1, 3)) {
    offsets.push_back(at + 8);
  }
  return offsets;
}

}  // namespace vem::test
