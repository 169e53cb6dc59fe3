#include "native/desktop/system_fonts.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <tuple>

#include <fontconfig/fontconfig.h>

#include "core/log/log.h"
#include "core/os/fd_io.h"
#include "core/unicode/case_mapping.h"

namespace vem::native::desktop {
namespace system_fonts {
namespace {

constexpr std::uintmax_t kMaxFontFile = 268'435'456;

std::vector<Face> list_faces() {
  std::vector<Face> faces;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return faces;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects =
      FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_FONTFORMAT, nullptr);
  FcFontSet* set = FcFontList(config, pattern, objects);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch) {
      continue;
    }
    Face face;
    face.path = reinterpret_cast<const char*>(file);
    face.family = reinterpret_cast<const char*>(family);
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &family) == FcResultMatch; ++n) {
      face.families_lower.push_back(core::unicode::to_lower(reinterpret_cast<const char*>(family)));
    }
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) {
      // The upper bits name a variable font's named instance: same file face.
      face.index = static_cast<std::uint32_t>(index) & 0xFFFF;
    }
    double weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetDouble(font, FC_WEIGHT, 0, &weight) == FcResultMatch) {
      face.weight =
          static_cast<std::uint16_t>(std::clamp(FcWeightToOpenTypeDouble(weight), 1.0, 1000.0));
    }
    int slant = FC_SLANT_ROMAN;
    if (FcPatternGetInteger(font, FC_SLANT, 0, &slant) == FcResultMatch) {
      face.italic = slant != FC_SLANT_ROMAN;
    }
    faces.push_back(std::move(face));
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  // fontconfig lists in no fixed order; the pick's ties follow the path.
  std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) {
    return std::tie(a.path, a.index) < std::tie(b.path, b.index);
  });
  return faces;
}

}  // namespace

const std::vector<Face>& installed() {
  static std::once_flag once;
  static std::vector<Face> faces;
  std::call_once(once, [] {
    const auto started = std::chrono::steady_clock::now();
    faces = list_faces();
    core::log::debug(
        "vemi::system_fonts", "scanned system fonts",
        {core::log::field("faces", faces.size()),
         core::log::field("elapsed_ms", std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - started)
                                            .count())});
  });
  return faces;
}

std::optional<Face> pick(std::span<const Face> faces, bool italic, std::uint16_t weight) {
  const Face* best = nullptr;
  auto key = [weight](const Face& face) {
    return std::make_tuple(std::abs(int(face.weight) - int(weight)), std::cref(face.path),
                           face.index);
  };
  for (const Face& face : faces) {
    if (face.italic != italic) continue;
    if (!best || key(face) < key(*best)) best = &face;
  }
  if (!best) return std::nullopt;
  return *best;
}

std::optional<FontFace> load_face(const std::filesystem::path& path, std::uint32_t index) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  if (size > kMaxFontFile) {
    core::log::warn("vemi::system_fonts", "font file too large",
                    {core::log::field("path", path.string()), core::log::field("len", size)});
    return std::nullopt;
  }
  const core::Result<std::string> read = core::os::read_file(path.c_str());
  if (!read) return std::nullopt;
  auto bytes = std::make_shared<std::vector<unsigned char>>(read->begin(), read->end());
  return FontFace{std::move(bytes), index};
}

std::optional<FontFamilyData> load_family(std::span<const std::string> names,
                                          std::span<const Face> faces) {
  for (const std::string& name : names) {
    const std::string wanted = core::unicode::to_lower(name);
    std::vector<Face> upright;
    std::vector<Face> italic;
    for (const Face& face : faces) {
      if (std::find(face.families_lower.begin(), face.families_lower.end(), wanted) ==
          face.families_lower.end()) {
        continue;
      }
      (face.italic ? italic : upright).push_back(face);
    }
    if (upright.empty() && italic.empty()) continue;

    const Face regular = upright.empty() ? *pick(italic, true, 400) : *pick(upright, false, 400);
    std::optional<FontFace> loaded = load_face(regular.path, regular.index);
    if (!loaded) return std::nullopt;
    FontFamilyData data{regular.family, std::move(*loaded), std::nullopt, std::nullopt};
    if (auto bold = pick(upright, false, 700);
        bold && bold->weight >= 600 && bold->weight > regular.weight) {
      data.bold = load_face(bold->path, bold->index);
    }
    if (!regular.italic) {
      if (auto slanted = pick(italic, true, 400))
        data.italic = load_face(slanted->path, slanted->index);
    }
    return data;
  }
  return std::nullopt;
}

}  // namespace system_fonts

namespace fonts {

std::optional<FontFace> large_fallback() {
  static constexpr const char* kCandidates[] = {
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
  };
  for (const char* candidate : kCandidates) {
    const core::Result<std::string> read = core::os::read_file(candidate);
    if (!read) continue;
    auto bytes = std::make_shared<std::vector<unsigned char>>(read->begin(), read->end());
    core::log::info(
        "vemi::fonts", "large fallback font",
        {core::log::field("path", candidate), core::log::field("bytes", bytes->size())});
    return FontFace{std::move(bytes), 0};
  }
  return std::nullopt;
}

}  // namespace fonts

void load_font_family(std::vector<std::string> names, Answer<std::optional<FontFamilyData>> answer,
                      ThreadStarter start) {
  struct Job {
    std::vector<std::string> names;
    Answer<std::optional<FontFamilyData>> answer;
  };
  run_on_helper_thread(
      "font-lookup", Job{std::move(names), std::move(answer)},
      [](Job& job) { job.answer(system_fonts::load_family(job.names, system_fonts::installed())); },
      [](Job& job, const core::CoreError& error) {
        core::log::error("vemi", "cannot start the font lookup thread",
                         {core::log::field("error", error)});
        job.answer(std::nullopt);
      },
      start);
}

void load_fallback_font(Answer<std::optional<FontFace>> answer, ThreadStarter start) {
  struct Job {
    Answer<std::optional<FontFace>> answer;
  };
  run_on_helper_thread(
      "fallback-font", Job{std::move(answer)},
      [](Job& job) { job.answer(fonts::large_fallback()); },
      [](Job& job, const core::CoreError& error) {
        core::log::error("vemi", "cannot start the fallback font thread",
                         {core::log::field("error", error)});
        job.answer(std::nullopt);
      },
      start);
}

}  // namespace vem::native::desktop
