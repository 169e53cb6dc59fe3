# Dear ImGui, vendored unmodified in third_party/imgui, with its SDL2 and
# OpenGL3 backends and the FreeType rasterizer. Like the tree-sitter sources
# it is not ours to instrument or hold to our warnings, so every preset builds
# it optimised, without sanitizers and without warnings.

set(VEMI_IMGUI_DIR "${PROJECT_SOURCE_DIR}/third_party/imgui")

add_library(vemi_imgui STATIC
  "${VEMI_IMGUI_DIR}/imgui.cpp"
  "${VEMI_IMGUI_DIR}/imgui_draw.cpp"
  "${VEMI_IMGUI_DIR}/imgui_tables.cpp"
  "${VEMI_IMGUI_DIR}/imgui_widgets.cpp"
  "${VEMI_IMGUI_DIR}/backends/imgui_impl_sdl2.cpp"
  "${VEMI_IMGUI_DIR}/backends/imgui_impl_opengl3.cpp"
  "${VEMI_IMGUI_DIR}/misc/freetype/imgui_freetype.cpp")
# Drop whatever the directory added for our own code (the sanitizer flags of
# the asan preset among them) and set this library's flags alone.
set_target_properties(vemi_imgui PROPERTIES
  COMPILE_OPTIONS ""
  CXX_STANDARD 17
  CXX_STANDARD_REQUIRED ON
  CXX_EXTENSIONS OFF
  POSITION_INDEPENDENT_CODE ON)
target_compile_options(vemi_imgui PRIVATE -O2 -g0 -w -fno-sanitize=all)
# Our code includes "imgui.h" and "backends/imgui_impl_sdl2.h"; the headers are
# system headers to it, so their warnings stay quiet there too.
target_include_directories(vemi_imgui SYSTEM PUBLIC "${VEMI_IMGUI_DIR}" "${VEMI_IMGUI_DIR}/backends"
  "${VEMI_IMGUI_DIR}/misc/freetype")
target_compile_definitions(vemi_imgui PUBLIC IMGUI_ENABLE_FREETYPE IMGUI_DISABLE_OBSOLETE_FUNCTIONS)
target_link_libraries(vemi_imgui PUBLIC PkgConfig::SDL2 Freetype::Freetype ${CMAKE_DL_LIBS})
