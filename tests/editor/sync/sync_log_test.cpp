#include "editor/sync/sync_log.h"

#include <gtest/gtest.h>

#include "editor/document/document.h"

namespace vem::editor::sync {
namespace {

using document::Document;
using history::EditKind;

TEST(SyncLog, InsertionsDeletionsAndLineBreaks) {
  Document d = Document::from_disk("ab\ncd");
  d.track_sync(true);
  d.set_cursor(1, false);
  d.insert("x");
  d.replace({{"", 2, 4}}, EditKind::Other);  // "b\n" across the line break
  const SyncLog::Taken t = d.sync->take();
  ASSERT_EQ(t.edits.size(), 2u);
  EXPECT_FALSE(t.overflowed);
  EXPECT_EQ(t.edits[0], (SyncEdit{"x", {0, 1, 1, 1}, {0, 1, 1, 1}}));
  EXPECT_EQ(t.edits[1], (SyncEdit{"", {0, 2, 2, 2}, {1, 0, 0, 0}}));
  EXPECT_EQ(d.text.to_string(), "axcd");
  EXPECT_TRUE(d.sync->take().edits.empty());
}

TEST(SyncLog, ColumnsInEveryUnit) {
  const text::Rope rope("\u00e9x\n\U0001F600y");
  EXPECT_EQ(SyncPoint::of(rope, 1), (SyncPoint{0, 2, 1, 1}));
  EXPECT_EQ(SyncPoint::of(rope, 4), (SyncPoint{1, 4, 2, 1}));
  EXPECT_EQ(SyncPoint::of(rope, 99), (SyncPoint{1, 5, 3, 2}));  // clamped to the end
}

TEST(SyncLog, UndoLogsTheRemovalInTheTextBeforeIt) {
  Document d = Document::from_disk("\u00e9\n");
  d.set_cursor(2, false);
  d.insert("w");
  d.insert("o");
  d.track_sync(true);
  EXPECT_TRUE(d.undo());
  const SyncLog::Taken t = d.sync->take();
  ASSERT_EQ(t.edits.size(), 1u);
  EXPECT_EQ(t.edits[0], (SyncEdit{"", {1, 0, 0, 0}, {1, 2, 2, 2}}));
}

TEST(SyncLog, OverflowsPastTwoThousandEdits) {
  Document d;
  d.track_sync(true);
  for (int i = 0; i < 2000; ++i)
    d.insert("a");
  EXPECT_EQ(d.sync->edits.size(), 2000u);
  d.insert("b");
  EXPECT_TRUE(d.sync->overflowed);
  EXPECT_TRUE(d.sync->edits.empty());
  d.insert("c");
  EXPECT_TRUE(d.sync->edits.empty());
  const SyncLog::Taken t = d.sync->take();
  EXPECT_TRUE(t.overflowed);
  EXPECT_TRUE(t.edits.empty());
  d.insert("d");
  EXPECT_EQ(d.sync->edits.size(), 1u);
  EXPECT_FALSE(d.sync->overflowed);
}

TEST(SyncLog, OverflowsPastOneMebibyteOfText) {
  Document d;
  d.track_sync(true);
  d.insert(std::string(SyncLog::kMaxBytes, 'z'));
  EXPECT_EQ(d.sync->edits.size(), 1u);
  EXPECT_FALSE(d.sync->overflowed);
  d.insert("!");
  EXPECT_TRUE(d.sync->overflowed);
  EXPECT_TRUE(d.sync->edits.empty());
}

TEST(SyncLog, OnlyWhileTracked) {
  Document d;
  d.insert("a");
  EXPECT_FALSE(d.sync.has_value());
  d.track_sync(true);
  d.insert("b");
  d.track_sync(true);  // starts over empty
  EXPECT_TRUE(d.sync->edits.empty());
  d.track_sync(false);
  EXPECT_FALSE(d.sync.has_value());
  d.insert("c");
  EXPECT_EQ(d.text.to_string(), "abc");
}

}  // namespace
}  // namespace vem::editor::sync
