#pragma once

#include <string_view>

namespace vem::core::image {

// Whether the path's file name ends in one of the extensions the image tab
// shows (png, gif, jpg, jpeg, any ASCII case). Only the name is looked at.
bool is_image_path(std::string_view path);

}  // namespace vem::core::image
