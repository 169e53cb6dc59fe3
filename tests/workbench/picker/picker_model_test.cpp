// The picker model: filtering and ordering of rows, the palette's ranking
// and highlight rule, the typed row and removing rows.

#include <gtest/gtest.h>

#include "workbench/app/commands/command_info.h"
#include "workbench/picker/picker.h"
#include "workbench/picker/theme_preview.h"

namespace vem::workbench::picker {
namespace {

PickItem model_row(std::string label, std::string detail = {}) {
  return PickItem{std::move(label), std::move(detail), std::nullopt, CommandId::WorkbenchAbout};
}

std::vector<std::string> shown_labels(const Picker& picker) {
  std::vector<std::string> labels;
  for (const std::size_t row : picker.visible())
    labels.push_back(picker.items[row].label);
  return labels;
}

TEST(PickerModel, DefaultFilterKeepsRowsWithEveryWordAndPutsLabelPrefixesFirst) {
  Picker picker(PickerKind::Bookmarks, "Bookmarks",
                {model_row("Close Editor"), model_row("Open File"), model_row("Open Folder"),
                 model_row("Reopen", "op in detail"), model_row("Other")});
  picker.set_query("op fi");
  EXPECT_EQ(shown_labels(picker), (std::vector<std::string>{"Open File"}));
  picker.set_query("op");
  EXPECT_EQ(shown_labels(picker), (std::vector<std::string>{"Open File", "Open Folder", "Reopen"}));
  picker.set_query("   ");
  EXPECT_EQ(shown_labels(picker).size(), 5u);
  picker.set_query("detail");
  EXPECT_EQ(shown_labels(picker), (std::vector<std::string>{"Reopen"}));
}

TEST(PickerModel, RankedKindsShowEveryRowWhateverTheQuery) {
  Picker picker(PickerKind::Files, "Files", {model_row("a.rs"), model_row("b.rs")});
  EXPECT_TRUE(picker.keys.empty());
  picker.set_query("zzz");
  EXPECT_EQ(shown_labels(picker), (std::vector<std::string>{"a.rs", "b.rs"}));
}

TEST(PickerModel, SettingTheSameQueryKeepsTheHighlight) {
  Picker picker(PickerKind::Editor, "Line Endings", {model_row("LF"), model_row("CRLF")});
  picker.set_query("f");
  picker.selected = 1;
  picker.set_query("f");
  EXPECT_EQ(picker.selected, 1u);
  picker.set_query("lf");
  EXPECT_EQ(picker.selected, 0u);
}

TEST(PickerModel, ThePaletteStaysUnselectedUntilTheQueryHasAWord) {
  std::vector<palette::Candidate> candidates;
  std::vector<PickItem> rows;
  for (const CommandId command : {CommandId::WorkbenchAbout, CommandId::GitCommit}) {
    candidates.push_back({std::nullopt, palette::Searchable::of_command(info(command), ""), {}});
    rows.push_back(PickItem{std::string(info(command).title), {}, std::nullopt, command});
  }
  Picker palette(PickerKind::Commands, "Commands", std::move(rows));
  palette.ranked.emplace(std::move(candidates));
  EXPECT_TRUE(palette.unselected);
  palette.set_query("> git");
  EXPECT_TRUE(palette.unselected);
  EXPECT_EQ(shown_labels(palette), (std::vector<std::string>{"Commit…"}));
  palette.set_query("> git comm");
  EXPECT_FALSE(palette.unselected);
}

TEST(PickerModel, TheTypedRowIsReplacedNotInsertedTwiceAndCannotBeRemoved) {
  Picker picker(PickerKind::Git, "Apply Stash", {model_row("one")});
  picker.set_typed(std::nullopt);
  EXPECT_EQ(picker.items.size(), 1u);
  picker.set_typed(model_row("typed"));
  picker.set_typed(model_row("typed again"));
  ASSERT_EQ(picker.items.size(), 2u);
  EXPECT_EQ(picker.items[0].label, "typed again");
  EXPECT_EQ(picker.keys[0], "typed again\n");
  picker.remove(0);
  EXPECT_EQ(picker.items.size(), 2u);
  picker.set_typed(std::nullopt);
  EXPECT_EQ(shown_labels(picker), (std::vector<std::string>{"one"}));
}

TEST(PickerModel, RemovingKeepsTheHighlightOnItsRowOrClampsIt) {
  Picker picker(PickerKind::RecentFiles, "Recent Files",
                {model_row("a"), model_row("b"), model_row("c")});
  picker.marks = {{{0}, {}}, {{1}, {}}, {{2}, {}}};
  picker.selected = 2;
  picker.remove(0);
  EXPECT_EQ(picker.selected, 1u);
  EXPECT_EQ(picker.items[picker.visible()[picker.selected]].label, "c");
  EXPECT_EQ(picker.marks.size(), 2u);
  picker.remove(1);  // the highlighted last row
  EXPECT_EQ(picker.selected, 0u);
  picker.remove(7);
  EXPECT_EQ(picker.items.size(), 1u);
}

TEST(PickerModel, TheThemePickerPreviewsItsHighlightedTheme) {
  std::optional<Picker> open;
  EXPECT_EQ(previewed_theme(open, ThemeId::Dark), ThemeId::Dark);
  open.emplace(PickerKind::Theme, "Select Theme",
               std::vector<PickItem>{{"Dark", {}, std::nullopt, ThemeId::Dark},
                                     {"Light", {}, std::nullopt, ThemeId::Light}});
  open->selected = 1;
  EXPECT_EQ(previewed_theme(open, ThemeId::Dark), ThemeId::Light);
  open->set_query("dark");
  EXPECT_EQ(previewed_theme(open, ThemeId::Light), ThemeId::Dark);
  open->set_query("nothing");
  EXPECT_EQ(previewed_theme(open, ThemeId::Light), ThemeId::Light);
}

}  // namespace
}  // namespace vem::workbench::picker
