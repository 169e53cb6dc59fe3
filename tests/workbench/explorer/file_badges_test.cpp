#include "workbench/explorer/file_badges.h"

#include <gtest/gtest.h>

namespace vem::workbench::explorer {
namespace {

struct BadgeCase {
  const char* name;
  ThemeColor color;
  const char* badge;  // nullptr: no badge
  ThemeColor badge_color;
};

TEST(FileBadges, ColoursAndBadgesByTheTables) {
  // Numbers of the theme table: 161 plain file, 162 JavaScript, 163
  // TypeScript, 164 HTML, 167 Rust, 169 Java (Gradle too), 170 Kotlin, 171
  // C++, 172 shell, 174 JSON, 175 YAML, 180 TOML; hues 1 blue, 3 green, 5
  // orange for the badges of containers, images and git files.
  const BadgeCase cases[] = {
      {"Makefile", 161, "M", 180},      {"GNUmakefile", 161, "M", 180},
      {"Makefile.am", 161, nullptr, 0}, {".gitignore", 161, "G", 5},
      {".bashrc", 161, nullptr, 0},     {"CARGO.TOML", 180, "RS", 167},
      {"package.json", 174, "N", 175},  {"APP.TS", 163, "TS", 163},
      {"x.\xC3\x84S", 161, nullptr, 0},  // a non-ASCII capital is not lower-cased
      {"name.", 161, nullptr, 0},       {"README", 161, nullptr, 0},
      {"index.htm", 161, "<>", 164},    {"index.html", 164, "<>", 164},
      {"a.tar.gz", 161, nullptr, 0},    {"build.gradle.kts", 170, "G", 169},
      {"main.cpp", 161, "C+", 171},     {"photo.JPEG", 161, "IM", 3},
      {"Dockerfile", 161, "D", 1},      {"q.sql", 161, "SQ", 174},
      {"s.zsh", 172, "$", 172},         {"lib.rs", 167, "RS", 167},
      {"app.js", 162, "JS", 162},       {"build.gradle", 169, "G", 169},
  };
  for (const BadgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(file_color(c.name), c.color);
    const auto badge = file_badge(c.name);
    if (c.badge == nullptr) {
      EXPECT_FALSE(badge);
    } else {
      ASSERT_TRUE(badge);
      EXPECT_EQ(badge->text, c.badge);
      EXPECT_EQ(badge->color, c.badge_color);
    }
  }
}

}  // namespace
}  // namespace vem::workbench::explorer
