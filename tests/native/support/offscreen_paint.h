#pragma once

// Painting views with the real OpenGL painter under a virtual X display, for
// screenshot tests: a window with the built-in fonts, frames painted over a
// theme's window background and read back, all in a child process (the GL
// driver and the desktop bus keep memory until the process ends, which the
// leak checker would report against the test program).

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ui/shell/theme.h"

namespace vem::test {

// Paints the current ImGui frame contents made by `view`.
using PaintView = std::function<void()>;
// Paints `view` for a few frames (the first upload the glyphs) and returns
// the last one as RGBA rows, top row first.
using PaintFrames =
    std::function<std::vector<unsigned char>(const ui::shell::Theme&, const PaintView&)>;

// Opens a `width` × `height` window on `display` in a child process, hands
// `body` a painter for it and returns the failures `body` reported, or why
// the painting could not run.
std::string paint_in_child(const std::string& display, int width, int height,
                           const std::function<std::string(const PaintFrames&)>& body);

// Writes RGBA rows as a PNG; false when it cannot.
bool write_png(const std::filesystem::path& path, int width, int height,
               const std::vector<unsigned char>& rgba);

}  // namespace vem::test
