#include "workbench/app/commands/keys/chord.h"

#include <string>

#include <gtest/gtest.h>

namespace vem::workbench {
namespace {

Chord chord(ChordKey key, bool ctrl, bool alt, bool shift) {
  return Chord{key, ctrl, alt, shift};
}

TEST(ChordParse, AcceptsTheTextFormAndDisplaysInOneModifierOrder) {
  struct Case {
    std::string_view text;
    Chord expected;
    std::string_view display;
  };
  const Chord ctrl_shift_p = chord(ChordKey::letter('P'), true, false, true);
  const Case cases[] = {
      {"Ctrl+Shift+P", ctrl_shift_p, "Ctrl+Shift+P"},
      {"Shift+Ctrl+P", ctrl_shift_p, "Ctrl+Shift+P"},
      {"Ctrl+Shift+p", ctrl_shift_p, "Ctrl+Shift+P"},
      {"Ctrl+Ctrl+Shift+P", ctrl_shift_p, "Ctrl+Shift+P"},
      {"Cmd+S", chord(ChordKey::letter('S'), true, false, false), "Ctrl+S"},
      {"Option+Up", chord(ChordKey::named(ChordKeyKind::ArrowUp), false, true, false), "Alt+Up"},
      {"Shift+Alt+F5", chord(ChordKey::function(5), false, true, true), "Alt+Shift+F5"},
      {"F1", chord(ChordKey::function(1), false, false, false), "F1"},
      {"F24", chord(ChordKey::function(24), false, false, false), "F24"},
      {"F01", chord(ChordKey::function(1), false, false, false), "F1"},
      {"F", chord(ChordKey::letter('F'), false, false, false), "F"},
      {"Esc", chord(ChordKey::named(ChordKeyKind::Escape), false, false, false), "Esc"},
      {"Escape", chord(ChordKey::named(ChordKeyKind::Escape), false, false, false), "Esc"},
      {"Ctrl+`", chord(ChordKey::named(ChordKeyKind::Backtick), true, false, false), "Ctrl+`"},
      {"Ctrl+\\", chord(ChordKey::named(ChordKeyKind::Backslash), true, false, false), "Ctrl+\\"},
      {"Ctrl+Shift+'", chord(ChordKey::named(ChordKeyKind::Quote), true, false, true),
       "Ctrl+Shift+'"},
      {"Ctrl+Alt+]", chord(ChordKey::named(ChordKeyKind::CloseBracket), true, true, false),
       "Ctrl+Alt+]"},
      {"Alt+7", chord(ChordKey::digit(7), false, true, false), "Alt+7"},
      {"Shift+Alt+Ctrl+c", chord(ChordKey::letter('C'), true, true, true), "Ctrl+Alt+Shift+C"},
      {"PageDown", chord(ChordKey::named(ChordKeyKind::PageDown), false, false, false), "PageDown"},
  };
  for (const Case& c : cases) {
    const auto parsed = Chord::parse(c.text);
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(*parsed, c.expected) << c.text;
    EXPECT_EQ(parsed->display(), c.display) << c.text;
    EXPECT_EQ(Chord::parse(parsed->display()), parsed) << c.text;
  }
}

TEST(ChordParse, RefusesEverythingElse) {
  const std::string_view refused[] = {
      "ctrl+s",  "CTRL+S",      "Control+S", "Ctrl + S", "Ctrl+",         "+",    "",
      "Ctrl++",  "Ctrl+Shift",  "F0",        "F25",      "F256",          "Fn",   "F1a",
      "Ctrl+~",  "Ctrl+\u00e9", "Ctrl+{",    "enter",    "ESC",           "PgUp", "ArrowUp",
      " Ctrl+S", "Ctrl+S ",     "+S",        "Shift",    "Ctrl+Shift+P+", "F999",
  };
  for (std::string_view text : refused) {
    EXPECT_FALSE(Chord::parse(text)) << '"' << text << '"';
  }
}

TEST(ChordDisplay, SymbolStyleJoinsWithoutSeparator) {
  EXPECT_EQ(Chord::parse("Ctrl+Shift+P")->display(true), "\u2318\u21e7P");
  EXPECT_EQ(Chord::parse("Ctrl+Alt+Shift+C")->display(true), "\u2318\u2325\u21e7C");
  EXPECT_EQ(Chord::parse("F5")->display(true), "F5");
}

}  // namespace
}  // namespace vem::workbench
