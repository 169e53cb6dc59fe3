#include "core/fileops/undo_record.h"

#include <gtest/gtest.h>

namespace vem::core::fileops {
namespace {

TEST(UndoHistory, KeepsTheNewestTwenty) {
  UndoHistory history;
  for (int i = 0; i <= 20; ++i)
    history.record(UndoEntry{MoveBack{}, "op " + std::to_string(i)});
  EXPECT_EQ(history.size(), kMaxUndoEntries);
  for (int i = 20; i >= 1; --i) {
    auto entry = history.take_newest();
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->label, "op " + std::to_string(i));
  }
  EXPECT_FALSE(history.take_newest().has_value());
}

TEST(UndoHistory, SameEntryTests) {
  const Identity file{EpochNanos{100}, std::nullopt, 1, 2, 10, false};
  Identity edited = file;
  edited.size = 11;
  edited.modified = EpochNanos{200};
  Identity replaced = file;
  replaced.inode = 3;
  EXPECT_TRUE(same_for_move_back(file, edited));     // changed in place: still the entry
  EXPECT_FALSE(same_for_move_back(file, replaced));  // a new file under the name
  EXPECT_TRUE(unchanged_since_created(file, file));
  EXPECT_FALSE(unchanged_since_created(file, edited));

  const Identity folder{std::nullopt, TreeStamp{5, 2, 3}, 1, 4, 0, true};
  Identity unstamped = folder;
  unstamped.tree.reset();
  EXPECT_TRUE(unchanged_since_created(folder, folder));
  EXPECT_FALSE(unchanged_since_created(unstamped, unstamped));
  Identity grown = folder;
  grown.tree->entries = 3;
  EXPECT_FALSE(unchanged_since_created(folder, grown));
}

}  // namespace
}  // namespace vem::core::fileops
