#include "workbench/explorer/file_badges.h"

#include <gtest/gtest.h>

namespace vem::workbench::explorer {
namespace {

struct NameCase {
  const char* name;
  ThemeColor color;
  const char* badge;  // nullptr: no badge
  ThemeColor badge_color;
};

TEST(FileBadges, ColoursAndBadgesByTheTables) {
  const NameCase cases[] = {
      {"Makefile", 176, "M", 185},      {"GNUmakefile", 176, "M", 185},
      {"Makefile.am", 176, nullptr, 0}, {".gitignore", 176, "G", 195},
      {".bashrc", 176, nullptr, 0},     {"CARGO.TOML", 185, "RS", 182},
      {"package.json", 183, "N", 186},  {"APP.TS", 177, "TS", 177},
      {"x.\xC3\x84S", 176, nullptr, 0},  // a non-ASCII capital is not lower-cased
      {"name.", 176, nullptr, 0},       {"README", 176, nullptr, 0},
      {"index.htm", 176, "<>", 187},    {"index.html", 187, "<>", 187},
      {"a.tar.gz", 176, nullptr, 0},    {"build.gradle.kts", 179, "G", 191},
      {"main.cpp", 176, "C+", 192},     {"photo.JPEG", 176, "IM", 193},
      {"Dockerfile", 176, "D", 194},    {"q.sql", 176, "SQ", 183},
      {"s.zsh", 181, "$", 181},         {"lib.rs", 182, "RS", 182},
  };
  for (const NameCase& c : cases) {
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
