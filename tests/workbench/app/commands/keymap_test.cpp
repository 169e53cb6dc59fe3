#include "workbench/app/commands/keys/keymap.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/value.h"
#include "workbench/app/commands/command_info.h"
#include "workbench/app/commands/keys/user_keymap.h"

namespace vem::workbench {
namespace {

using core::json::Array;
using core::json::Value;

Chord parse(std::string_view text) {
  return *Chord::parse(text);
}

UserOverlay overlay(core::config::KeymapEntries entries) {
  return Keymap::with_user(UserKeymap(std::move(entries)));
}

TEST(Keymap, DefaultsAreTheTableChordsInTableOrder) {
  const Keymap keymap = Keymap::defaults();
  ASSERT_EQ(keymap.bindings().size(), 74U);
  EXPECT_EQ(keymap.bindings().front(), (Binding{parse("Ctrl+O"), CommandId::WorkbenchOpenProject}));
  EXPECT_EQ(keymap.bindings().back(), (Binding{parse("Ctrl+Q"), CommandId::WorkbenchQuit}));
  EXPECT_EQ(keymap.chords_for(CommandId::EditorReformat),
            (std::vector<Chord>{parse("Alt+Shift+F"), parse("Ctrl+Shift+I")}));
  EXPECT_EQ(default_chords(CommandId::EditorReformat).size(), 2U);
  EXPECT_TRUE(keymap.chords_for(CommandId::WorkbenchNewProject).empty());
  const UserOverlay empty = overlay({});
  EXPECT_EQ(empty.keymap.bindings(), keymap.bindings());
  EXPECT_TRUE(empty.problems.empty());
}

TEST(Keymap, ExplorerLookupPrefersExplorerCommands) {
  const Keymap keymap = Keymap::defaults();
  EXPECT_EQ(keymap.lookup_in_explorer(parse("Ctrl+F")), CommandId::ExplorerFilter);
  EXPECT_EQ(keymap.lookup_in_explorer(parse("F2")), CommandId::ExplorerRename);
  EXPECT_EQ(keymap.lookup_in_explorer(parse("Ctrl+S")), CommandId::EditorSave);
  EXPECT_EQ(keymap.lookup_in_explorer(parse("Ctrl+Alt+Shift+J")), std::nullopt);
  EXPECT_EQ(keymap.lookup(parse("Ctrl+F")), CommandId::EditorFind);
  EXPECT_EQ(keymap.lookup(parse("F2")), CommandId::EditorRename);
  EXPECT_EQ(keymap.lookup(parse("Ctrl+D")), std::nullopt);
}

TEST(Keymap, UserEntriesOverlayTheDefaults) {
  // null and a blank text both unbind the command and nothing else.
  for (const Value& unbound : {Value(), Value("  "), Value(Array{})}) {
    const UserOverlay result = overlay({{"editor.save", unbound}});
    EXPECT_TRUE(result.problems.empty());
    EXPECT_EQ(result.keymap.bindings().size(), 73U);
    EXPECT_TRUE(result.keymap.chords_for(CommandId::EditorSave).empty());
  }
  // A user chord takes the chord from the same scope only, and comes last.
  const UserOverlay moved = overlay({{"editor.save", Value("Ctrl+F")}});
  EXPECT_EQ(moved.keymap.bindings().back(), (Binding{parse("Ctrl+F"), CommandId::EditorSave}));
  EXPECT_TRUE(moved.keymap.chords_for(CommandId::EditorFind).empty());
  EXPECT_EQ(moved.keymap.chords_for(CommandId::ExplorerFilter),
            std::vector<Chord>{parse("Ctrl+F")});
  EXPECT_EQ(moved.keymap.lookup(parse("Ctrl+S")), std::nullopt);
  EXPECT_EQ(moved.keymap.bindings().size(), 73U);
}

TEST(Keymap, ProblemsNameTheEntriesThatCannotBeUsed) {
  const UserOverlay partly =
      overlay({{"editor.save", Value(Array{Value("Ctrl+S"), Value("Ctrl+Q+")})}});
  EXPECT_EQ(partly.problems,
            std::vector<std::string>{"editor.save: \"Ctrl+Q+\" is not a key chord"});
  EXPECT_EQ(partly.keymap.bindings().back(), (Binding{parse("Ctrl+S"), CommandId::EditorSave}));
  EXPECT_EQ(partly.keymap.lookup(parse("Ctrl+Q")), CommandId::WorkbenchQuit);

  const UserOverlay bogus = overlay({{"editor.save", Value("Bogus")}});
  EXPECT_EQ(bogus.problems.size(), 1U);
  EXPECT_EQ(bogus.keymap.bindings(), Keymap::defaults().bindings());

  const UserOverlay shapes = overlay({{"editor.save", Value(5)},
                                      {"editor.find", Value(Array{Value("Ctrl+F"), Value(true)})},
                                      {"no.such", Value("Ctrl+K")}});
  EXPECT_EQ(shapes.problems,
            (std::vector<std::string>{"editor.find: a chord, a list of chords or null is expected",
                                      "editor.save: a chord, a list of chords or null is expected",
                                      "no.such: no such command"}));
  EXPECT_EQ(shapes.keymap.bindings(), Keymap::defaults().bindings());

  // The text is quoted as written, with its controls and quotes escaped.
  const UserOverlay quoted = overlay({{"editor.save", Value("Ctrl + \"S\"\n")}});
  EXPECT_EQ(quoted.problems,
            std::vector<std::string>{"editor.save: \"Ctrl + \\\"S\\\"\\n\" is not a key chord"});
}

TEST(Keymap, TextsAreTrimmedButNotInsideAndLaterIdsWinASharedChord) {
  const UserOverlay trimmed = overlay({{"editor.save", Value(" Ctrl+S ")}});
  EXPECT_TRUE(trimmed.problems.empty());
  EXPECT_EQ(trimmed.keymap.lookup(parse("Ctrl+S")), CommandId::EditorSave);
  EXPECT_EQ(overlay({{"editor.save", Value("Ctrl + S")}}).problems.size(), 1U);

  const UserOverlay both =
      overlay({{"editor.save", Value("Ctrl+Alt+J")}, {"git.commit", Value("Ctrl+Alt+J")}});
  EXPECT_EQ(both.keymap.lookup(parse("Ctrl+Alt+J")), CommandId::GitCommit);
  EXPECT_TRUE(both.keymap.chords_for(CommandId::EditorSave).empty());
}

}  // namespace
}  // namespace vem::workbench
