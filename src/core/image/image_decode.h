#pragma once

// Turns an image file of the project into a DecodedImage. Pure computation
// plus one file read, without shared state: safe on any thread, and meant for
// a thread of its own, never the UI thread.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/error/core_error.h"
#include "core/image/decoded_image.h"
#include "core/workspace/workspace.h"

namespace vem::core::image {

// Resolves the project-relative path, refuses what is not a regular file
// ("{} is not a file") or is over kMaxFileBytes (TooLarge), reads the file
// and decodes it.
Result<DecodedImage> read(const workspace::Workspace& workspace, std::string_view path);

// Decodes a whole file's bytes. The format comes from the leading bytes
// alone. Failures are plain messages: "not a PNG, GIF or JPEG image", "{}
// images are not supported (PNG, GIF and JPEG are)" with the format's name,
// and "cannot decode the image: {}" with the decoder's reason.
Result<DecodedImage> decode(std::span<const std::uint8_t> data);

}  // namespace vem::core::image
