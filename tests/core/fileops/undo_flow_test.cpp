// The core pieces an undo is made of, end to end on real files: the records
// taken when an operation finishes, the tests made when it is undone, and the
// move back or the trash that carries it out.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/fileops/entry_change.h"
#include "core/fileops/fileops_fixture.h"
#include "core/fileops/real_entry.h"
#include "core/fileops/transfer_execute.h"
#include "core/fileops/trash.h"
#include "core/fileops/undo_record.h"
#include "core/support/files.h"
#include "core/support/folder_trash.h"
#include "core/workspace/atomic_write.h"

namespace vem::core::fileops {
namespace {

using UndoFlowTest = FileOpsTest;

TEST_F(UndoFlowTest, ARenameGoesBackWithItsBytesAndMode) {
  write("notes.txt", "first");
  ASSERT_EQ(::chmod(at("notes.txt").c_str(), 0640), 0);
  const auto renamed = rename(workspace_, "notes.txt", "plan.txt");
  ASSERT_TRUE(renamed.has_value()) << renamed.error().to_string();
  UndoHistory history;
  history.record(
      UndoEntry{MoveBack{{{*renamed, "notes.txt", *identity(workspace_, *renamed)}}}, "Rename"});
  // Changed in place: still the same entry, so it goes back.
  test::files::write_file(at("plan.txt"), "edited");

  auto entry = history.take_newest();
  ASSERT_TRUE(entry.has_value());
  const auto& moved = std::get<MoveBack>(entry->action).entries.at(0);
  const auto now = identity(workspace_, moved.now_at);
  ASSERT_TRUE(now.has_value());
  ASSERT_TRUE(same_for_move_back(moved.identity, *now));
  const auto report = execute(workspace_, TransferKind::Move, {{moved.now_at, moved.was_at}},
                              process::Cancel{}, nullptr);
  EXPECT_EQ(report.done.size(), 1U);
  EXPECT_EQ(test::files::read_file(at("notes.txt")), "edited");
  EXPECT_EQ(test::files::permissions_of(at("notes.txt")), 0640U);
  EXPECT_FALSE(exists("plan.txt"));
}

TEST_F(UndoFlowTest, AFileReplacedUnderTheNameStays) {
  write("plan.txt", "one");
  const auto recorded = identity(workspace_, "plan.txt");
  // A save through a temporary file puts a new entry under the name.
  ASSERT_TRUE(workspace::atomic_write(at("plan.txt"), "two").has_value());
  EXPECT_FALSE(same_for_move_back(*recorded, *identity(workspace_, "plan.txt")));
}

TEST_F(UndoFlowTest, ACopyGoesToTheTrashOnlyWhileUnchanged) {
  write("src/a.txt", "a");
  write("src/b.txt", "b");
  mkdir("dst");
  const auto report =
      execute(workspace_, TransferKind::Copy,
              {{"src/a.txt", "dst/a.txt"}, {"src/b.txt", "dst/b.txt"}}, process::Cancel{}, nullptr);
  ASSERT_EQ(report.done.size(), 2U);
  std::vector<CreatedEntry> created;
  for (const auto& [from, to] : report.done) {
    created.push_back(CreatedEntry{to, *identity(workspace_, to)});
  }
  test::files::write_file(at("dst/b.txt"), "edited copy");

  test::FolderTrash trash(tree_ / "trash");
  std::vector<std::string> left;
  for (const auto& entry : created) {
    const auto now = identity(workspace_, entry.path);
    if (!now || !unchanged_since_created(entry.identity, *now)) {
      left.push_back(entry.path);
      continue;
    }
    ASSERT_TRUE(trash_and_wait(trash, *real_entry(workspace_, entry.path)).has_value());
  }
  EXPECT_EQ(left, (std::vector<std::string>{"dst/b.txt"}));
  EXPECT_FALSE(exists("dst/a.txt"));
  EXPECT_EQ(test::files::read_file(trash.stored(0)), "a");
  EXPECT_EQ(test::files::read_file(at("dst/b.txt")), "edited copy");
}

}  // namespace
}  // namespace vem::core::fileops
