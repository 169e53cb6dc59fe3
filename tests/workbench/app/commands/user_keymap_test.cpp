#include "workbench/app/commands/keys/user_keymap.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/config_store.h"
#include "core/json/value.h"
#include "core/support/temp_tree.h"
#include "workbench/app/commands/command_info.h"
#include "workbench/app/commands/keys/key_reservations.h"

namespace vem::workbench {
namespace {

using core::json::Array;
using core::json::Value;

Chord chord_of(std::string_view text) {
  return *Chord::parse(text);
}

class UserKeymapFile : public ::testing::Test {
 protected:
  UserKeymap read(std::string_view text) {
    tree_.write("keymap.json", text);
    return UserKeymap(store_.load_keymap());
  }
  std::string file_text() const {
    std::ifstream in(tree_ / "keymap.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  test::TempTree tree_;
  core::config::ConfigStore store_{tree_.path()};
};

TEST_F(UserKeymapFile, HandWrittenFormsApplyAndProblemsAreReported) {
  const UserKeymap user = read(R"({
    "editor.save": "ctrl+shift+s",
    "editor.find": [" Shift+Cmd+F ", "Option+F3"],
    "git.commit": null,
    "no.such": "Ctrl+K",
    "editor.close": 7
  })");
  const UserOverlay overlay = Keymap::with_user(user);
  EXPECT_EQ(overlay.problems,
            (std::vector<std::string>{"editor.close: a chord, a list of chords or null is expected",
                                      "editor.save: \"ctrl+shift+s\" is not a key chord",
                                      "no.such: no such command"}));
  EXPECT_EQ(user.chords(CommandId::EditorFind),
            (std::vector<Chord>{chord_of("Ctrl+Shift+F"), chord_of("Alt+F3")}));
  // The find chord moved away from Find in Files, which had it by default.
  EXPECT_TRUE(user.chords(CommandId::SearchFindInFiles).empty());
  EXPECT_TRUE(user.chords(CommandId::GitCommit).empty());
  EXPECT_EQ(user.chords(CommandId::EditorSave), std::vector<Chord>{chord_of("Ctrl+S")});
  EXPECT_TRUE(user.is_modified(CommandId::SearchFindInFiles));
  EXPECT_TRUE(user.is_modified(CommandId::EditorSave));  // it has a member, if unusable
}

TEST_F(UserKeymapFile, AFileThatIsNoObjectGivesTheDefaults) {
  const UserKeymap user = read(R"(["editor.save", "Ctrl+K"])");
  EXPECT_TRUE(user.entries().empty());
  const UserOverlay overlay = Keymap::with_user(user);
  EXPECT_TRUE(overlay.problems.empty());
  EXPECT_EQ(overlay.keymap.bindings(), Keymap::defaults().bindings());
}

TEST_F(UserKeymapFile, AssigningWithForceTakesTheChordFromItsScopeOnlyAndSavesDisplayTexts) {
  UserKeymap user = read("{}");
  EXPECT_EQ(user.assign(CommandId::EditorSave, chord_of("Ctrl+S"), false, KeyPlatform::Linux),
            std::nullopt);
  EXPECT_TRUE(user.entries().empty());

  const auto refused =
      user.assign(CommandId::EditorSave, chord_of("Ctrl+F"), false, KeyPlatform::Linux);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->kind, AssignError::Kind::Conflict);
  EXPECT_EQ(refused->conflict, Conflict::with_command(CommandId::EditorFind));
  EXPECT_EQ(refused->conflict.describe(), "Find (Search)");
  EXPECT_TRUE(user.entries().empty());

  EXPECT_EQ(user.assign(CommandId::EditorSave, chord_of("Ctrl+F"), true, KeyPlatform::Linux),
            std::nullopt);
  const core::config::KeymapEntries expected = {
      {"editor.find", Value()},
      {"editor.save", Value(Array{Value("Ctrl+S"), Value("Ctrl+F")})},
  };
  EXPECT_EQ(user.entries(), expected);
  const Keymap keymap = Keymap::with_user(user).keymap;
  EXPECT_EQ(keymap.lookup(chord_of("Ctrl+F")), CommandId::EditorSave);
  EXPECT_EQ(keymap.lookup_in_explorer(chord_of("Ctrl+F")), CommandId::ExplorerFilter);

  ASSERT_TRUE(store_.save_keymap(user.entries()));
  EXPECT_EQ(file_text(),
            "{\n  \"editor.find\": null,\n  \"editor.save\": [\n    \"Ctrl+S\",\n    \"Ctrl+F\"\n  "
            "]\n}");
  EXPECT_EQ(UserKeymap(store_.load_keymap()), user);
}

TEST_F(UserKeymapFile, RemovingAndRestoringDefaults) {
  UserKeymap user = read("{}");
  user.remove(CommandId::EditorSave, chord_of("Ctrl+S"));
  EXPECT_EQ(user.entries(), (core::config::KeymapEntries{{"editor.save", Value()}}));
  EXPECT_TRUE(user.is_modified(CommandId::EditorSave));
  user.write(CommandId::EditorSave, default_chords(CommandId::EditorSave));
  EXPECT_TRUE(user.entries().empty());
  EXPECT_FALSE(user.is_modified(CommandId::EditorSave));

  // Once another command holds the default chord, restoring writes it out.
  user.remove(CommandId::EditorSave, chord_of("Ctrl+S"));
  EXPECT_EQ(user.assign(CommandId::GitCommit, chord_of("Ctrl+S"), false, KeyPlatform::Linux),
            std::nullopt);
  EXPECT_EQ(user.restore_conflicts(CommandId::EditorSave),
            (std::vector<Binding>{{chord_of("Ctrl+S"), CommandId::GitCommit}}));
  user.write(CommandId::EditorSave, default_chords(CommandId::EditorSave));
  EXPECT_EQ(user.entries().at("editor.save"), Value("Ctrl+S"));
  EXPECT_TRUE(user.is_modified(CommandId::EditorSave));

  // A member repeating the defaults still counts as a change.
  UserKeymap repeating(core::config::KeymapEntries{{"editor.save", Value("Ctrl+S")}});
  EXPECT_TRUE(repeating.is_modified(CommandId::EditorSave));
  EXPECT_TRUE(repeating.restore_conflicts(CommandId::EditorSave).empty());
}

TEST_F(UserKeymapFile, RestoreAllKeepsMembersThatAreNoCommand) {
  UserKeymap user = read(R"({"editor.save": null, "no.such": "Ctrl+K"})");
  user.restore_all();
  EXPECT_EQ(user.entries(), (core::config::KeymapEntries{{"no.such", Value("Ctrl+K")}}));
  ASSERT_TRUE(store_.save_keymap(user.entries()));
  EXPECT_EQ(file_text(), "{\n  \"no.such\": \"Ctrl+K\"\n}");
}

TEST_F(UserKeymapFile, TwoWindowsMergingOneAfterTheOtherKeepBothEdits) {
  const UserKeymap start = read("{}");
  UserKeymap first = start;
  first.remove(CommandId::EditorSave, chord_of("Ctrl+S"));
  UserKeymap second = start;
  ASSERT_EQ(second.assign(CommandId::GitCommit, chord_of("Ctrl+Alt+J"), false, KeyPlatform::Linux),
            std::nullopt);

  ASSERT_TRUE(store_.save_keymap(
      merge_user_keymap(store_.load_keymap(), start.entries(), first.entries())));
  ASSERT_TRUE(store_.save_keymap(
      merge_user_keymap(store_.load_keymap(), start.entries(), second.entries())));
  const core::config::KeymapEntries expected = {
      {"editor.save", Value()},
      {"git.commit", Value(Array{Value("Ctrl+K"), Value("Ctrl+Alt+J")})},
  };
  EXPECT_EQ(store_.load_keymap(), expected);

  // A member the edit removed goes; one it left alone stays as the file has it.
  UserKeymap third(store_.load_keymap());
  const UserKeymap before = third;
  third.write(CommandId::EditorSave, default_chords(CommandId::EditorSave));
  core::config::KeymapEntries base = store_.load_keymap();
  base.insert_or_assign("git.commit", Value("Ctrl+Alt+L"));
  const auto merged = merge_user_keymap(base, before.entries(), third.entries());
  EXPECT_EQ(merged, (core::config::KeymapEntries{{"git.commit", Value("Ctrl+Alt+L")}}));
}

TEST(KeyReservations, RefusedChordsAndTheirReasons) {
  struct Case {
    std::string_view chord;
    KeyPlatform platform;
    std::optional<AssignError::Kind> refusal;
    std::string_view use;
  };
  using K = AssignError::Kind;
  const Case cases[] = {
      {"K", KeyPlatform::Linux, K::NeedsModifier, ""},
      {"Shift+K", KeyPlatform::Linux, K::NeedsModifier, ""},
      {"Enter", KeyPlatform::Linux, K::NeedsModifier, ""},
      {"F5", KeyPlatform::Linux, std::nullopt, ""},
      {"Shift+F5", KeyPlatform::Linux, std::nullopt, ""},
      {"Ctrl+Alt+F2", KeyPlatform::Linux, K::SystemShortcut, "switching to a text console"},
      {"Ctrl+Alt+F2", KeyPlatform::Windows, std::nullopt, ""},
      {"Ctrl+Alt+F13", KeyPlatform::Linux, std::nullopt, ""},
      {"Alt+F4", KeyPlatform::Windows, K::SystemShortcut, "closing the window"},
      {"Alt+Shift+Tab", KeyPlatform::Linux, K::SystemShortcut, "switching windows"},
      {"Ctrl+Shift+Esc", KeyPlatform::Windows, K::SystemShortcut, "Task Manager"},
      {"Ctrl+Alt+Shift+Q", KeyPlatform::MacOs, K::SystemShortcut, "logging out"},
      {"Ctrl+Shift+`", KeyPlatform::MacOs, K::SystemShortcut,
       "switching the application's windows"},
      {"Ctrl+Shift+`", KeyPlatform::Linux, std::nullopt, ""},
      {"Ctrl+C", KeyPlatform::Linux, K::StandardEdit, "Copy"},
      {"Ctrl+A", KeyPlatform::MacOs, K::StandardEdit, "Select All"},
      {"Ctrl+Y", KeyPlatform::Linux, K::StandardEdit, "Redo"},
      {"Ctrl+Y", KeyPlatform::MacOs, std::nullopt, ""},
      {"Ctrl+Shift+Z", KeyPlatform::MacOs, K::StandardEdit, "Redo"},
      {"Ctrl+Shift+C", KeyPlatform::Linux, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    UserKeymap user;
    const auto error =
        user.assign(CommandId::WorkbenchNewProject, chord_of(c.chord), false, c.platform);
    if (!c.refusal) {
      EXPECT_TRUE(!error || error->kind == K::Conflict) << c.chord;
      continue;
    }
    ASSERT_TRUE(error) << c.chord;
    EXPECT_EQ(error->kind, *c.refusal) << c.chord;
    EXPECT_EQ(error->use, c.use) << c.chord;
    EXPECT_TRUE(user.entries().empty());
    EXPECT_EQ(check_bindable(chord_of(c.chord), c.platform), error) << c.chord;
  }
}

TEST(KeyReservations, EditorKeysConflictOnlyOutsideTheExplorerScope) {
  UserKeymap user;
  const auto editor =
      user.conflict(CommandId::WorkbenchNewProject, chord_of("Ctrl+D"), KeyPlatform::Linux);
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->describe(), "the editor's Add Next Occurrence");
  EXPECT_EQ(user.conflict(CommandId::ExplorerCopy, chord_of("Ctrl+D"), KeyPlatform::Linux),
            Conflict::with_command(CommandId::ExplorerDuplicate));
  EXPECT_EQ(user.conflict(CommandId::ExplorerCopy, chord_of("Ctrl+I"), KeyPlatform::Linux),
            std::nullopt);
  EXPECT_EQ(user.conflict(CommandId::EditorSave, chord_of("Ctrl+S"), KeyPlatform::Linux),
            std::nullopt);
  EXPECT_EQ(Conflict::with_command(CommandId::WorkbenchCommandPalette).describe(),
            "Command Palette (View)");
  // Forcing past an editor key binds it; nothing else changes.
  EXPECT_EQ(user.assign(CommandId::WorkbenchNewProject, chord_of("Ctrl+I"), true, KeyPlatform::Linux),
            std::nullopt);
  EXPECT_EQ(user.entries(),
            (core::config::KeymapEntries{{"workbench.newProject", Value("Ctrl+I")}}));
  EXPECT_EQ(editor_use(chord_of("Alt+Shift+A"), KeyPlatform::Linux), std::nullopt);
  EXPECT_EQ(editor_use(chord_of("Alt+Shift+A"), KeyPlatform::MacOs), "Toggle Block Comment");
  EXPECT_EQ(editor_use(chord_of("Ctrl+Shift+Home"), KeyPlatform::Windows),
            "Go to Start or End of File");
}

}  // namespace
}  // namespace vem::workbench
