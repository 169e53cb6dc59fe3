// The collision question's texts and the summary of a finished transfer,
// as plain functions of their records.

#include <gtest/gtest.h>

#include "workbench/fileops/collision_prompt.h"
#include "workbench/fileops/transfer_summary.h"

namespace vem::workbench::fileops {
namespace {

namespace cf = core::fileops;

CollisionPrompt prompt_for(std::string source, std::string destination, std::string existing,
                           cf::CollisionKind kind, bool is_folder = false) {
  CollisionPrompt prompt;
  prompt.item.source = std::move(source);
  prompt.item.destination = std::move(destination);
  prompt.item.is_folder = is_folder;
  prompt.existing = std::move(existing);
  prompt.kind = kind;
  return prompt;
}

TEST(CollisionTexts, MessageByKindAndPlace) {
  struct Case {
    CollisionPrompt prompt;
    std::string message;
  };
  CollisionPrompt lib =
      prompt_for("vendor/lib", "lib", "lib", cf::CollisionKind::FolderOnFolder, true);
  lib.transfer_kind = cf::TransferKind::Copy;
  CollisionPrompt onto_folder = prompt_for("a", "src/a", "src/a", cf::CollisionKind::FileOnFolder);
  onto_folder.transfer_kind = cf::TransferKind::Move;
  CollisionPrompt case_only =
      prompt_for("readme.md", "docs/readme.md", "docs/README.md", cf::CollisionKind::FileOnFile);
  case_only.transfer_kind = cf::TransferKind::Move;
  case_only.case_only = true;
  case_only.note = "Another entry of this operation has that name.";
  const Case cases[] = {
      {lib,
       "Copying \"vendor/lib\": the project folder already has a folder \"lib\". Folders are "
       "never merged: Replace moves the existing folder to the trash first."},
      {onto_folder,
       "Moving \"a\": \"src/\" already has a folder \"a\". Replace moves the existing entry to "
       "the trash first."},
      {case_only,
       "Moving \"readme.md\": \"docs/\" already has a file \"README.md\" (the names differ only "
       "in case, which this file system ignores). Replace moves the existing file to the trash "
       "first. Another entry of this operation has that name."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.prompt.message(), c.message);
  EXPECT_EQ(lib.title(), "A folder named \"lib\" is in the way");
}

TEST(CollisionTexts, NotesInOrder) {
  cf::Plan plan;
  plan.items.push_back({"x/a.txt", "a.txt", cf::Collision{"a.txt", false, true, {}}, false, false});
  plan.items.push_back({"src/b.txt", "b.txt", std::nullopt, false, false});
  plan.items.push_back({"y/src", "src", cf::Collision{"src", false, false, {}}, true, false});
  plan.items.push_back({"z/d", "d", cf::Collision{"d", false, false, {}}, true, false});
  const std::vector<DocumentFacts> docs = {{"d/one.rs", "one.rs", true},
                                           {"d/two.rs", "two.rs", false},
                                           {"d/three.rs", "three.rs", true}};
  EXPECT_EQ(collision_note(plan, plan.items[0], docs),
            "Another entry of this operation has that name.");
  EXPECT_EQ(collision_note(plan, plan.items[2], docs), "It contains an entry of this operation.");
  EXPECT_EQ(collision_note(plan, plan.items[3], docs),
            "It has unsaved changes in the editor (one.rs, three.rs): save or close them to "
            "replace it.");
  EXPECT_EQ(collision_note(plan, plan.items[3], {}), std::nullopt);
}

TEST(TransferSummary, WordingByOutcome) {
  session::RunningOp copy;
  copy.kind = session::OpKind::Copy;
  copy.origin = session::TransferOrigin::Paste;
  cf::Report two_of_five;
  two_of_five.done = {{"a", "d/a"}, {"b", "d/b"}};
  two_of_five.not_started = {"c", "e", "f"};
  two_of_five.cancelled = true;
  Summary summary = transfer_summary(copy, two_of_five);
  EXPECT_EQ(summary.text,
            "Copied 2 of 5 items. Cancelled: 3 not started (finished items stay where they are).");
  EXPECT_EQ(summary.level, 1);

  session::RunningOp move;
  move.kind = session::OpKind::Move;
  cf::Report one_failed;
  one_failed.done = {{"a", "d/a"}, {"b", "d/b"}, {"c", "d/c"}};
  one_failed.failed = {{"e", "I/O error: denied"}};
  summary = transfer_summary(move, one_failed);
  EXPECT_EQ(summary.text, "Moved 3 of 4 items. Failed (left unchanged): e: I/O error: denied.");
  EXPECT_EQ(summary.level, 2);

  cf::Report all_done;
  all_done.done = {{"src/lib", "lib"}};
  all_done.warnings = {
      "src/lib was copied to lib, but the original could not be removed "
      "completely: denied"};
  summary = transfer_summary(move, all_done);
  EXPECT_EQ(summary.text,
            "Moved \"lib\" to the project folder. src/lib was copied to lib, but the original "
            "could not be removed completely: denied");
  EXPECT_EQ(summary.level, 2);
}

TEST(TransferSummary, WithinAny) {
  const std::vector<std::string> set = {"src", ""};
  EXPECT_TRUE(within_any(set, "src/a/b"));
  EXPECT_TRUE(within_any(set, "src"));
  EXPECT_TRUE(within_any(set, ""));
  EXPECT_FALSE(within_any(set, "srcx/a"));
  EXPECT_FALSE(within_any({"a"}, "b/a"));
}

}  // namespace
}  // namespace vem::workbench::fileops
