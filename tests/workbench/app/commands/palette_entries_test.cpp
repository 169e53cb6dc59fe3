#include "workbench/app/commands/palette/palette_entries.h"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/command_history.h"
#include "core/json/value.h"
#include "workbench/app/commands/command_history_rules.h"
#include "workbench/app/commands/command_info.h"
#include "workbench/app/commands/keys/user_keymap.h"

namespace vem::workbench {
namespace {

TEST(PaletteEntries, EveryCommandButThePaletteThenTheRunConfigurations) {
  const std::vector<RunConfigSummary> configs = {
      {"s1", "serve", RunConfigKind::Task, RunConfigScope::Shared},
      {"t1", "tmp", RunConfigKind::Compound, RunConfigScope::Temporary},
  };
  const auto state = [](CommandId command) -> std::optional<std::string> {
    if (command == CommandId::GitPush) return "HEAD is detached: there is no branch to push.";
    return std::nullopt;
  };
  const PaletteEntries entries =
      palette_entries(Keymap::defaults(), state, {CommandId::GitPush}, configs);
  ASSERT_EQ(entries.rows.size(), 283U);
  ASSERT_EQ(entries.candidates.size(), 283U);
  for (std::size_t i = 0; i < 281; ++i) {
    EXPECT_NE(std::get<CommandId>(entries.rows[i].target), CommandId::WorkbenchCommandPalette);
  }
  EXPECT_EQ(entries.rows[0].label, "New Project");  // without its "…"
  EXPECT_EQ(entries.rows[281].detail, "Task \u00b7 shared");
  EXPECT_EQ(entries.rows[282].detail, "Compound \u00b7 temporary");
  EXPECT_EQ(std::get<RunConfigTarget>(entries.rows[282].target), RunConfigTarget{"t1"});
  for (std::size_t i = 0; i < 281; ++i) {
    if (std::get<CommandId>(entries.rows[i].target) == CommandId::GitPush) {
      EXPECT_EQ(entries.rows[i].label, "Push");
      EXPECT_EQ(entries.rows[i].hint, "HEAD is detached: there is no branch to push.");
      EXPECT_EQ(entries.candidates[i].disabled, entries.rows[i].hint);
      EXPECT_EQ(entries.candidates[i].recent, 0U);
      EXPECT_EQ(refusal_notice(entries.rows[i].label, *entries.rows[i].hint),
                "Push: HEAD is detached: there is no branch to push.");
    }
  }
}

TEST(PaletteEntries, KeyHintsFollowTheWindowKeymap) {
  const Keymap defaults = Keymap::defaults();
  EXPECT_EQ(key_hint(defaults, CommandId::EditorReformat), "Alt+Shift+F, Ctrl+Shift+I");
  EXPECT_EQ(key_hint(defaults, CommandId::WorkbenchRunAnything), "Double Shift");
  EXPECT_EQ(key_hint(defaults, CommandId::WorkbenchNewProject), "");
  const UserKeymap user(
      core::config::KeymapEntries{{"workbench.runAnything", core::json::Value("Ctrl+Alt+R")}});
  EXPECT_EQ(key_hint(Keymap::with_user(user).keymap, CommandId::WorkbenchRunAnything),
            "Ctrl+Alt+R");
}

TEST(PaletteEntries, RunAnythingTypedRow) {
  EXPECT_EQ(run_anything_row("   ", "demo"), std::nullopt);
  const auto kept = run_anything_row("ls -l", "demo");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->label, "ls -l");
  EXPECT_EQ(kept->detail, "Run in demo");
  const auto unkept = run_anything_row(" ls", std::nullopt);
  ASSERT_TRUE(unkept);
  EXPECT_EQ(unkept->label, "ls");
  EXPECT_EQ(unkept->detail, "Run in home folder, not kept in the history");
  EXPECT_EQ(unkept->command_line, " ls");
}

TEST(CommandHistoryRules, WhatIsRecordedAndListed) {
  using namespace std::chrono;
  const system_clock::time_point at(seconds(1700000000) + milliseconds(900));
  const auto use = command_use_to_record(CommandId::GitPush, true, at);
  ASSERT_TRUE(use);
  EXPECT_EQ(use->command, "git.push");
  EXPECT_EQ(use->at, 1700000000U);
  EXPECT_FALSE(command_use_to_record(CommandId::GitPush, false, at));
  EXPECT_FALSE(command_use_to_record(CommandId::WorkbenchClearCommandHistory, true, at));
  EXPECT_EQ(
      command_use_to_record(CommandId::GitPush, true, system_clock::time_point(seconds(-5)))->at,
      0U);

  core::config::CommandHistory history;
  history.record("editor.save", 2);
  history.record("gone.command", 3);
  history.record("git.push", 4);
  EXPECT_EQ(recent_commands(history, true),
            (std::vector<CommandId>{CommandId::GitPush, CommandId::EditorSave}));
  EXPECT_TRUE(recent_commands(history, false).empty());
}

}  // namespace
}  // namespace vem::workbench
