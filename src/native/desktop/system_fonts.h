#pragma once

// Font families the user names for the editor and the terminal, found through
// fontconfig, and the large fallback font for text the built-in fonts cannot
// draw. The installed faces are listed once per process and kept; each lookup
// then picks a regular, a bold and an italic face from that list and reads
// only the chosen files. Lookups run on threads of their own ("font-lookup",
// "fallback-font"), never on the UI thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "native/desktop/answer.h"
#include "native/desktop/helper_thread.h"

namespace vem::native::desktop {

// One loaded face: the complete bytes of its font file and its index there.
struct FontFace {
  std::shared_ptr<const std::vector<unsigned char>> bytes;
  std::uint32_t index = 0;
};

struct FontFamilyData {
  std::string name;  // the family of the chosen regular face
  FontFace regular;
  std::optional<FontFace> bold;
  std::optional<FontFace> italic;
};

namespace system_fonts {

// One installed face.
struct Face {
  std::filesystem::path path;
  std::string family;                       // as stored, with its case
  std::vector<std::string> families_lower;  // every family name it answers to
  std::uint32_t index = 0;
  std::uint16_t weight = 400;  // 1 to 1000, 400 regular, 700 bold
  bool italic = false;
};

// Every installed face, listed through fontconfig on the first call of the
// process and kept for the later ones. Safe to call from several threads.
const std::vector<Face>& installed();

// Among the faces whose `italic` equals the flag, the one nearest the weight
// (then the smaller path, then the smaller index; the first of equals).
std::optional<Face> pick(std::span<const Face> faces, bool italic, std::uint16_t weight);

// The first requested name (compared without case) that has faces decides:
// its regular, bold and italic faces, with their files read. None when no
// name has faces or the regular file cannot be read.
std::optional<FontFamilyData> load_family(std::span<const std::string> names,
                                          std::span<const Face> faces);

// Reads a face's file; files over 256 MiB are refused with a warning.
std::optional<FontFace> load_face(const std::filesystem::path& path, std::uint32_t index);

}  // namespace system_fonts

namespace fonts {
// The first readable file of the well-known large fallback fonts.
std::optional<FontFace> large_fallback();
}  // namespace fonts

void load_font_family(std::vector<std::string> names, Answer<std::optional<FontFamilyData>> answer,
                      ThreadStarter start = core::process::process_starter());
void load_fallback_font(Answer<std::optional<FontFace>> answer,
                        ThreadStarter start = core::process::process_starter());

}  // namespace vem::native::desktop
