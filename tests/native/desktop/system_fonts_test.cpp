// Choosing faces from the installed list, reading the chosen files, and the
// list itself, read once per process.

#include "native/desktop/system_fonts.h"

#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"

namespace vem::native::desktop {
namespace {

namespace fs = std::filesystem;
using system_fonts::Face;

Face face(std::string path, std::string family, std::uint16_t weight, bool italic,
          std::uint32_t index = 0) {
  Face f;
  f.path = std::move(path);
  f.family = family;
  for (char& c : family)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  f.families_lower = {family};
  f.index = index;
  f.weight = weight;
  f.italic = italic;
  return f;
}

TEST(SystemFonts, PickTakesTheNearestWeightThenPathThenIndex) {
  const std::vector<Face> faces = {
      face("/b.ttf", "X", 350, false), face("/a.ttf", "X", 450, false, 1),
      face("/a.ttf", "X", 450, false, 0), face("/c.ttf", "X", 400, true)};
  // 350 and 450 are equally near 400: the smaller path, then the smaller index.
  const auto regular = system_fonts::pick(faces, false, 400);
  ASSERT_TRUE(regular);
  EXPECT_EQ(regular->path, "/a.ttf");
  EXPECT_EQ(regular->index, 0u);
  EXPECT_EQ(system_fonts::pick(faces, true, 700)->path, "/c.ttf");
  EXPECT_FALSE(system_fonts::pick(std::vector<Face>{faces[0]}, true, 400));
}

TEST(SystemFonts, FamilyPicksRegularBoldAndItalic) {
  test::TempTree tree;
  const fs::path regular = tree.write("r.ttf", "regular");
  const fs::path bold = tree.write("b.ttf", "bold");
  const fs::path medium = tree.write("m.ttf", "medium");
  const fs::path italic = tree.write("i.ttf", "italic");
  struct Case {
    std::string name;
    std::vector<Face> faces;
    std::vector<std::string> requested;
    std::optional<std::string> regular;  // the bytes of each chosen file
    std::optional<std::string> bold;
    std::optional<std::string> italic;
  };
  const std::vector<Case> cases = {
      {"all three, asked without case",
       {face(regular, "Mono", 400, false), face(bold, "Mono", 700, false),
        face(italic, "Mono", 400, true)},
       {"mono"},
       "regular",
       "bold",
       "italic"},
      {"a bold of 500 is no bold",
       {face(regular, "Mono", 400, false), face(medium, "Mono", 500, false)},
       {"Mono"},
       "regular",
       std::nullopt,
       std::nullopt},
      {"only italic faces: the italic is the regular",
       {face(italic, "Slant", 400, true)},
       {"Slant"},
       "italic",
       std::nullopt,
       std::nullopt},
      {"the first name with faces decides",
       {face(bold, "Second", 700, false), face(regular, "First", 400, false)},
       {"Missing", "First", "Second"},
       "regular",
       std::nullopt,
       std::nullopt},
      {"a prefix is no match",
       {face(regular, "Mono Sans", 400, false)},
       {"Mono"},
       std::nullopt,
       std::nullopt,
       std::nullopt},
      {"an unreadable regular file gives none and later names are not tried",
       {face(tree.path() / "gone.ttf", "First", 400, false), face(regular, "Second", 400, false)},
       {"First", "Second"},
       std::nullopt,
       std::nullopt,
       std::nullopt},
  };
  auto text = [](const std::optional<FontFace>& f) -> std::optional<std::string> {
    if (!f) return std::nullopt;
    return std::string(f->bytes->begin(), f->bytes->end());
  };
  for (const Case& c : cases) {
    const auto data = system_fonts::load_family(c.requested, c.faces);
    if (!c.regular) {
      EXPECT_FALSE(data) << c.name;
      continue;
    }
    ASSERT_TRUE(data) << c.name;
    EXPECT_EQ(text(data->regular), c.regular) << c.name;
    EXPECT_EQ(text(data->bold), c.bold) << c.name;
    EXPECT_EQ(text(data->italic), c.italic) << c.name;
  }
}

TEST(SystemFonts, InstalledFacesAreListedOncePerProcess) {
  const std::vector<Face>& first = system_fonts::installed();
  const std::vector<Face>& second = system_fonts::installed();
  EXPECT_EQ(&first, &second);
  // The bootstrap installs JetBrains Mono, which fontconfig finds.
  std::promise<std::optional<FontFamilyData>> answer;
  load_font_family({"JetBrains Mono"},
                   [&](std::optional<FontFamilyData> data) { answer.set_value(std::move(data)); });
  auto future = answer.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  const auto data = future.get();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->name, "JetBrains Mono");
  EXPECT_TRUE(data->bold);
  EXPECT_TRUE(data->italic);
}

TEST(SystemFonts, LookupsThatCannotStartAThreadAnswerNone) {
  const auto refuse = [](std::string, std::function<void()>) -> core::Status {
    return core::fail(core::CoreError::Message{"no threads left"});
  };
  bool family_answered = false;
  load_font_family(
      {"JetBrains Mono"},
      [&](std::optional<FontFamilyData> data) {
        family_answered = true;
        EXPECT_FALSE(data);
      },
      refuse);
  EXPECT_TRUE(family_answered);
  bool fallback_answered = false;
  load_fallback_font(
      [&](std::optional<FontFace> face) {
        fallback_answered = true;
        EXPECT_FALSE(face);
      },
      refuse);
  EXPECT_TRUE(fallback_answered);
}

}  // namespace
}  // namespace vem::native::desktop
