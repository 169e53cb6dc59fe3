#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/config/command_history.h"
#include "workbench/app/commands/command_info.h"
#include "workbench/app/commands/keys/chord.h"
#include "workbench/app/commands/keys/keymap.h"

namespace vem::workbench {
namespace {

constexpr std::string_view kEllipsis = "\u2026";

TEST(CommandTable, EveryCommandHasExactlyOneRowAndEveryIdIsUniqueAndWellFormed) {
  const std::regex shape(R"([a-z]+(\.[a-z][A-Za-z0-9]*)+)");
  std::set<std::string_view> ids;
  std::set<CommandId> commands;
  for (const CommandInfo& row : kCommands) {
    EXPECT_TRUE(std::regex_match(std::string(row.id), shape)) << row.id;
    EXPECT_TRUE(core::config::command_key_shape(row.id)) << row.id;
    EXPECT_TRUE(ids.insert(row.id).second) << "repeated id " << row.id;
    EXPECT_TRUE(commands.insert(row.command).second) << "repeated command " << row.id;
    EXPECT_EQ(find_command(row.id), row.command);
  }
  EXPECT_EQ(ids.size(), 282U);
  for (std::size_t value = 0; value < kCommandCount; ++value) {
    const auto command = static_cast<CommandId>(value);
    EXPECT_EQ(info(command).command, command);
  }
  EXPECT_EQ(kCommands.front().id, "workbench.newProject");
  EXPECT_EQ(kCommands.back().id, "workbench.quit");
  EXPECT_FALSE(find_command("workbench.quit ").has_value());
  EXPECT_FALSE(find_command("Workbench.quit").has_value());
}

TEST(CommandTable, CountsPerPreconditionFlagAndCategoryAreThoseOfTheTable) {
  std::map<RequiresKind, int> per_requires;
  std::map<Category, int> per_category;
  int global = 0, repeats = 0, debugger = 0, explorer = 0;
  for (const CommandInfo& row : kCommands) {
    ++per_requires[row.precondition.kind];
    ++per_category[row.category];
    global += row.global();
    repeats += row.repeats();
    debugger += row.debugger_key();
    explorer += row.explorer_scoped();
  }
  const std::map<RequiresKind, int> expected_requires = {
      {RequiresKind::Always, 80},  {RequiresKind::Project, 71},
      {RequiresKind::Document, 8}, {RequiresKind::ProjectDocument, 36},
      {RequiresKind::AnyTab, 22},  {RequiresKind::Repository, 38},
      {RequiresKind::GitHub, 12},  {RequiresKind::PullRequest, 1},
      {RequiresKind::Terminal, 6}, {RequiresKind::ExplorerSelection, 8},
  };
  EXPECT_EQ(per_requires, expected_requires);
  const std::map<Category, int> expected_categories = {
      {Category::File, 18},     {Category::Edit, 1},      {Category::Search, 16},
      {Category::Navigate, 25}, {Category::Code, 13},     {Category::Refactor, 1},
      {Category::View, 18},     {Category::Run, 31},      {Category::Terminal, 9},
      {Category::Git, 37},      {Category::GitHub, 13},   {Category::Android, 17},
      {Category::Claude, 19},   {Category::Agents, 16},   {Category::Settings, 5},
      {Category::Window, 19},   {Category::Explorer, 24},
  };
  EXPECT_EQ(per_category, expected_categories);
  EXPECT_EQ(global, 34);
  EXPECT_EQ(repeats, 10);
  EXPECT_EQ(debugger, 5);
  EXPECT_EQ(explorer, 13);
  const CommandInfo& next_project = info(CommandId::WindowNextProject);
  EXPECT_TRUE(next_project.global() && next_project.repeats());
  for (CommandId step :
       {CommandId::DebugStepOver, CommandId::DebugStepInto, CommandId::DebugStepOut}) {
    EXPECT_TRUE(info(step).repeats() && info(step).debugger_key()) << info(step).id;
  }
}

TEST(CommandTable, TextsFollowTheTableStyle) {
  const std::set<std::string_view> without_description = {
      "editor.nextTab",  "editor.prevTab",  "editor.focusNextGroup", "editor.focusPreviousGroup",
      "editor.unpinTab", "editor.findNext", "editor.findPrevious"};
  int ellipsis_titles = 0;
  int without_words = 0;
  for (const CommandInfo& row : kCommands) {
    EXPECT_FALSE(row.title.empty()) << row.id;
    if (without_description.contains(row.id)) {
      EXPECT_TRUE(row.description.empty()) << row.id;
    } else {
      EXPECT_TRUE(row.description.ends_with('.')) << row.id;
    }
    ellipsis_titles += row.title.ends_with(kEllipsis);
    without_words += row.search_words.size() == 0;
    for (std::string_view word : row.search_words) {
      EXPECT_FALSE(
          std::any_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
          << row.id << ": " << word;
    }
  }
  EXPECT_EQ(ellipsis_titles, 79);
  EXPECT_EQ(without_words, 12);
}

TEST(CommandTable, QuotedRowsCarryTheirExactTexts) {
  struct Quoted {
    std::string_view id, title, description;
  };
  const Quoted quoted[] = {
      {"workbench.newProject", "New Project\u2026",
       "Creates a folder for a new project, optionally with a Git repository."},
      {"editor.pinTab", "Pin Tab", "Keeps the tab at the left, out of Close Others and Close All."},
      {"git.revertChange", "Revert Change",
       "Puts back what the last commit has for the change at the cursor (unsaved, undoable)."},
      {"search.quickOpen", "Go to File\u2026",
       "Opens a file of the project by its name or path; name:line:column opens it there."},
      {"run.stop", "Stop",
       "Stops the selected configuration's newest run; a second Stop kills it."},
      {"workbench.theme.slopIt", "Appearance: Slop it!",
       "Switches every window to the Slop it! theme (indigo, violet and neon; a joke)."},
      {"agents.enableExternalAccess", "Agents: Enable External Agent Access",
       "Starts the local MCP endpoint (127.0.0.1 only). Every client needs your approval and a "
       "credential."},
      {"explorer.delete", "Delete Files\u2026",
       "Moves the selected entries to the trash, after asking. Nothing is deleted for good."},
      {"workbench.settings", "Settings", "Opens the Settings dialog."},
      {"git.branches", "Git Branches\u2026",
       "Opens the branch popup: switch, create, update and push."},
      {"logcat.copySelected", "Logcat: Copy Selected",
       "Copies the selected Logcat entries to the clipboard."},
      {"workbench.quit", "Quit",
       "Closes every window, asking about unsaved changes and running agents."},
  };
  for (const Quoted& row : quoted) {
    const auto command = find_command(row.id);
    ASSERT_TRUE(command) << row.id;
    EXPECT_EQ(info(*command).title, row.title);
    EXPECT_EQ(info(*command).description, row.description);
  }
  EXPECT_EQ(info(CommandId::WorkbenchCommandPalette).title, "Command Palette\u2026");
  EXPECT_EQ(category_name(Category::GitHub), "GitHub");
  EXPECT_EQ(category_name(Category::Explorer), "Explorer");
}

TEST(CommandTable, DefaultChordsParseRoundTripAndNeverClashWithinAScope) {
  int with_chord = 0;
  for (const CommandInfo& row : kCommands) {
    if (!row.default_chord) {
      continue;
    }
    ++with_chord;
    const auto chord = Chord::parse(*row.default_chord);
    ASSERT_TRUE(chord) << row.id << ": " << *row.default_chord;
    EXPECT_EQ(Chord::parse(chord->display()), chord) << row.id;
  }
  EXPECT_EQ(with_chord, 73);
  const Keymap defaults = Keymap::defaults();
  const auto& bindings = defaults.bindings();
  ASSERT_EQ(bindings.size(), 74U);
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    for (std::size_t j = i + 1; j < bindings.size(); ++j) {
      if (bindings[i].chord == bindings[j].chord) {
        EXPECT_FALSE(same_scope(bindings[i].command, bindings[j].command))
            << bindings[i].chord.display() << " twice in one scope";
      }
    }
  }
}

}  // namespace
}  // namespace vem::workbench
