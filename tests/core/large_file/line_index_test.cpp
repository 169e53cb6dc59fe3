#include "core/large_file/line_index.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/large_file/line_feed_scanner.h"
#include "core/support/temp_tree.h"

namespace vem::core::large_file {
namespace {

const std::atomic<bool> kNotCancelled{false};

LineIndex build_ok(const std::filesystem::path& path) {
  Result<LineIndex> index = LineIndex::build(path, kNotCancelled);
  if (!index) ADD_FAILURE() << index.error().to_string();
  return std::move(index).value();
}

// The offsets after every 1024th line feed, counted the slow way.
std::vector<std::uint64_t> naive_checkpoints(std::string_view content) {
  std::vector<std::uint64_t> checkpoints = {0};
  std::uint64_t feeds = 0;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '\n' && ++feeds % kCheckpointSpacing == 0) checkpoints.push_back(i + 1);
  }
  return checkpoints;
}

TEST(LineIndex, CountsLinesByTheirLineFeeds) {
  struct Case {
    std::string content;
    std::uint64_t lines;
  };
  const std::vector<Case> cases = {
      {"", 1},       {"a", 1},          {"a\n", 1}, {"a\nb", 2},       {"\n", 1},
      {"\n\n\n", 3}, {"a\r\nb\r\n", 2}, {"\r", 1},  {"a\n\nb\n\n", 4},
  };
  test::TempTree dir;
  for (const Case& c : cases) {
    const LineIndex index = build_ok(dir.write("f", c.content));
    EXPECT_EQ(index.lines(), c.lines) << testing::PrintToString(c.content);
    EXPECT_EQ(index.length(), c.content.size());
    EXPECT_EQ(index.checkpoints(), std::vector<std::uint64_t>{0});
  }
}

TEST(LineIndex, EmptyFileHasOneLineAndReadsNothing) {
  test::TempTree dir;
  const auto file = dir.write("empty", "");
  const LineIndex index = build_ok(file);
  EXPECT_EQ(index.checkpoints(), std::vector<std::uint64_t>{0});
  EXPECT_EQ(index.length(), 0u);
  EXPECT_EQ(index.lines(), 1u);
  EXPECT_EQ(index.read_lines(file, 0, 10), std::vector<std::string>{});
}

TEST(LineIndex, FileOfOnlyLineFeeds) {
  test::TempTree dir;
  const std::string content(3000, '\n');
  const auto file = dir.write("feeds", content);
  const LineIndex index = build_ok(file);
  EXPECT_EQ(index.lines(), 3000u);
  EXPECT_EQ(index.checkpoints(), (std::vector<std::uint64_t>{0, 1024, 2048}));
  EXPECT_EQ(index.read_lines(file, 2046, 5), std::vector<std::string>(5, ""));
  EXPECT_EQ(index.read_lines(file, 2998, 5), std::vector<std::string>(2, ""));
}

std::string numbered_lines(int count, bool final_feed) {
  std::string content;
  for (int i = 0; i < count; ++i) {
    content += "line " + std::to_string(i);
    if (i + 1 < count || final_feed) content += '\n';
  }
  return content;
}

TEST(LineIndex, ExactlyOneCheckpointRunOfLines) {
  test::TempTree dir;
  const std::string content = numbered_lines(1024, true);
  const auto file = dir.write("f", content);
  const LineIndex index = build_ok(file);
  EXPECT_EQ(index.lines(), 1024u);
  EXPECT_EQ(index.checkpoints(), (std::vector<std::uint64_t>{0, content.size()}));
  EXPECT_EQ(index.read_lines(file, 1020, 10),
            (std::vector<std::string>{"line 1020", "line 1021", "line 1022", "line 1023"}));
  EXPECT_EQ(index.read_lines(file, 1024, 10), std::vector<std::string>{});
}

TEST(LineIndex, UnterminatedLastLineEndingACheckpointRun) {
  test::TempTree dir;
  const auto file = dir.write("f", numbered_lines(1024, false));
  const LineIndex index = build_ok(file);
  EXPECT_EQ(index.lines(), 1024u);
  EXPECT_EQ(index.checkpoints(), std::vector<std::uint64_t>{0});
  EXPECT_EQ(index.read_lines(file, 1023, 5), std::vector<std::string>{"line 1023"});
  EXPECT_EQ(index.read_lines(file, 1024, 5), std::vector<std::string>{});
  EXPECT_EQ(index.read_lines(file, 5000, 5), std::vector<std::string>{});
}

TEST(LineIndex, AnyRangeReadsTheSameAsTheFile) {
  test::TempTree dir;
  std::vector<std::string> lines;
  std::string content;
  for (int i = 0; i < 5000; ++i) {
    lines.push_back(std::string(static_cast<std::size_t>(i * 7919 % 97), 'a' + i % 26) +
                    std::to_string(i));
    content += lines.back() + "\n";
  }
  const auto file = dir.write("f", content);
  const LineIndex index = build_ok(file);
  EXPECT_EQ(index.lines(), 5000u);
  EXPECT_EQ(index.checkpoints(), naive_checkpoints(content));
  for (std::uint64_t first = 0; first < 5010; first += 37) {
    for (const std::uint64_t count : {0, 1, 3, 1100}) {
      const std::uint64_t begin = std::min<std::uint64_t>(first, lines.size());
      const std::uint64_t end = std::min<std::uint64_t>(begin + count, lines.size());
      const std::vector<std::string> expected(lines.begin() + begin, lines.begin() + end);
      EXPECT_EQ(index.read_lines(file, first, count), expected) << first << " " << count;
    }
  }
}

TEST(LineIndex, LineEndingsAndInvalidBytes) {
  test::TempTree dir;
  const auto file = dir.write("f", "a\r\nb\r\r\r\nx\ry\n\xFF\xC3z\n\r\nlast\r");
  const LineIndex index = build_ok(file);
  EXPECT_EQ(index.lines(), 6u);
  EXPECT_EQ(index.read_lines(file, 0, 100),
            (std::vector<std::string>{"a", "b", "x\ry", "\xEF\xBF\xBD\xEF\xBF\xBDz", "", "last"}));
}

TEST(LineIndex, LongLinesAreCutAtACharacterBoundary) {
  test::TempTree dir;
  std::string accented;  // "a" then é: byte 4000 falls inside an é
  accented += 'a';
  for (int i = 0; i < 10000; ++i)
    accented += "\xC3\xA9";
  const std::string exact(kLineDisplayCap, 'e');
  const auto file =
      dir.write("f", std::string(20000, 'x') + "\nnext\n" + accented + "\n" + exact + "\nend");
  const LineIndex index = build_ok(file);
  EXPECT_EQ(index.lines(), 5u);
  const auto lines = index.read_lines(file, 0, 10);
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 5u);
  EXPECT_EQ((*lines)[0], std::string(4000, 'x') + "\u2026");
  EXPECT_EQ((*lines)[1], "next");
  EXPECT_EQ((*lines)[2], accented.substr(0, 3999) + "\u2026");
  EXPECT_EQ((*lines)[3], exact);  // exactly at the cap: kept whole
  EXPECT_EQ((*lines)[4], "end");
}

TEST(LineIndex, LinesLongerThanEveryBuffer) {
  test::TempTree dir;
  // Longer than the indexing block and the reading buffer, with a checkpoint
  // falling between the long lines.
  const std::string huge(3 * kIndexingBlock + 5, 'h');
  std::string content = huge + "\n";
  for (int i = 0; i < 1500; ++i)
    content += std::to_string(i) + "\n";
  content += huge + "\r\n" + "tail";
  const auto file = dir.write("f", content);
  const LineIndex index = build_ok(file);
  EXPECT_EQ(index.lines(), 1503u);
  EXPECT_EQ(index.length(), content.size());
  EXPECT_EQ(index.checkpoints(), naive_checkpoints(content));
  EXPECT_EQ(index.read_lines(file, 1500, 5),
            (std::vector<std::string>{"1499", std::string(4000, 'h') + "\u2026", "tail"}));
  EXPECT_EQ(index.read_lines(file, 0, 2),
            (std::vector<std::string>{std::string(4000, 'h') + "\u2026", "0"}));
}

TEST(LineIndex, MissingFileAndFolderAreIoErrors) {
  test::TempTree dir;
  const auto missing = dir.path() / "missing";
  const Result<LineIndex> none = LineIndex::build(missing, kNotCancelled);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), CoreError::from_errno(ENOENT));

  const Result<LineIndex> folder = LineIndex::build(dir.path(), kNotCancelled);
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error(), CoreError::from_errno(EISDIR));

  const auto file = dir.write("f", "a\nb\n");
  const LineIndex index = build_ok(file);
  std::filesystem::remove(file);
  const auto lines = index.read_lines(file, 0, 1);
  ASSERT_FALSE(lines);
  EXPECT_EQ(lines.error(), CoreError::from_errno(ENOENT));
}

TEST(LineIndex, ShorterFileThanIndexedReadsWhatIsThere) {
  test::TempTree dir;
  const auto file = dir.write("f", numbered_lines(3000, true));
  const LineIndex index = build_ok(file);
  dir.write("f", numbered_lines(1500, true));
  EXPECT_EQ(index.read_lines(file, 2500, 3), std::vector<std::string>{});
  EXPECT_EQ(index.read_lines(file, 1498, 3), (std::vector<std::string>{"line 1498", "line 1499"}));
}

TEST(LineIndex, CancelledBeforeStart) {
  test::TempTree dir;
  const std::atomic<bool> cancel{true};
  const Result<LineIndex> index = LineIndex::build(dir.write("f", "a\nb\n"), cancel);
  ASSERT_FALSE(index);
  EXPECT_EQ(index.error(), interrupted_error());
  EXPECT_EQ(index.error().to_string(), "I/O error: operation interrupted");
  // Opening comes first: a missing file reports that, cancelled or not.
  EXPECT_EQ(LineIndex::build(dir.path() / "missing", cancel).error(),
            CoreError::from_errno(ENOENT));
}

TEST(LineIndex, CancelledFromAnotherThreadWhileReading) {
  // A named pipe gives the build blocks only as this thread writes them, so
  // the flag is set after the build has read a block and before the end comes.
  test::TempTree dir;
  const auto fifo = dir.path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  // Read-write so that this side never sees a broken pipe, whenever the build stops.
  const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);

  std::atomic<bool> cancel{false};
  std::optional<Result<LineIndex>> outcome;
  std::atomic<bool> finished{false};
  std::thread build([&] {
    outcome = LineIndex::build(fifo, cancel);
    finished = true;
  });
  // No assertion may leave before the join: the thread still runs.
  const bool wrote_first = ::write(writer, "first\nblock\n", 12) == 12;
  // Once the build has taken the first block it waits for the next one.
  for (int pending = 1; wrote_first && pending > 0 && !finished;) {
    if (::ioctl(writer, FIONREAD, &pending) != 0) break;
    std::this_thread::yield();
  }
  cancel = true;
  const bool wrote_more = ::write(writer, "x\n", 2) == 2;
  build.join();
  ::close(writer);

  EXPECT_TRUE(wrote_first && wrote_more);
  ASSERT_TRUE(outcome);
  ASSERT_FALSE(*outcome);
  EXPECT_EQ(outcome->error(), interrupted_error());
}

TEST(LineFeedScanner, AnyBlockSplitGivesTheSameCheckpoints) {
  std::string content;
  std::uint32_t seed = 12345;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1103515245 + 12345;
    // Stretches of dense and of sparse line feeds, so chunks of 64 bytes hold
    // anything from none to all line feeds.
    const bool dense = (i / 20000) % 2 == 0;
    content += (seed >> 16) % (dense ? 2 : 40) == 0 ? '\n' : 'x';
  }
  const auto expected = naive_checkpoints(content);
  for (const std::size_t block : {1, 7, 63, 64, 65, 1000, 4096, 200000}) {
    LineFeedScanner scanner;
    for (std::size_t at = 0; at < content.size(); at += block) {
      scanner.scan(std::string_view(content).substr(at, block));
    }
    EXPECT_EQ(scanner.line_feeds(),
              static_cast<std::uint64_t>(std::count(content.begin(), content.end(), '\n')));
    EXPECT_EQ(scanner.take_checkpoints(), expected) << "block " << block;
  }
}

}  // namespace
}  // namespace vem::core::large_file
