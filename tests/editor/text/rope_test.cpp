#include "editor/text/rope.h"

#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "editor/support/rope_check.h"
#include "editor/support/text_model.h"
#include "editor/text/utf8.h"

namespace vem::editor::text {
namespace {

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i)
    out += piece;
  return out;
}

// Compares every conversion of the rope, at every position, with the model.
void expect_matches(const Rope& rope, const TextModel& m) {
  ASSERT_EQ(RopeTestAccess::problems(rope), "");
  ASSERT_EQ(rope.to_string(), m.text);
  ASSERT_EQ(rope.len_bytes(), m.text.size());
  ASSERT_EQ(rope.len_chars(), m.len_chars());
  ASSERT_EQ(rope.len_utf16(), m.utf16_of.back());
  ASSERT_EQ(rope.len_lines(), m.line_start.size());
  for (std::size_t c = 0; c <= m.len_chars(); ++c) {
    ASSERT_EQ(rope.char_to_byte(c), m.byte_of[c]) << "char " << c;
    ASSERT_EQ(rope.byte_to_char(m.byte_of[c]), c) << "char " << c;
    ASSERT_EQ(rope.char_to_line(c), m.line_of[c]) << "char " << c;
    ASSERT_EQ(rope.byte_to_line(m.byte_of[c]), m.line_of[c]) << "char " << c;
    ASSERT_EQ(rope.char_to_utf16(c), m.utf16_of[c]) << "char " << c;
    ASSERT_EQ(rope.utf16_to_char(m.utf16_of[c]), c) << "char " << c;
    if (c < m.len_chars()) {
      ASSERT_EQ(rope.char_at(c), m.chars[c]) << "char " << c;
      if (m.chars[c] >= 0x10000) {
        ASSERT_EQ(rope.utf16_to_char(m.utf16_of[c] + 1), c);
      }
    }
  }
  for (std::size_t l = 0; l < m.line_start.size(); ++l) {
    ASSERT_EQ(rope.line_to_char(l), m.line_start[l]) << "line " << l;
    ASSERT_EQ(rope.line_to_byte(l), m.byte_of[m.line_start[l]]) << "line " << l;
  }
  ASSERT_EQ(rope.char_at(m.len_chars()), std::nullopt);
  ASSERT_EQ(rope.line_to_char(m.line_start.size()), m.len_chars());
  ASSERT_EQ(rope.line_to_char(m.line_start.size() + 7), m.len_chars());
}

struct ConversionCase {
  const char* name;
  std::string text;
};

TEST(Rope, ConversionsMatchTheTextAtEveryPosition) {
  const std::vector<ConversionCase> cases = {
      {"empty", ""},
      {"one line break", "\n"},
      {"crlf kept as chars", "a\r\nb\r\n\r\n"},
      {"two-byte chars across chunks", repeat("\u00e9", 3000)},
      {"three-byte chars across chunks", repeat("x\u4e2d", 1500)},
      {"astral chars across chunks", repeat("\U0001F600", 1100)},
      {"astral after odd ascii", repeat("ab\U0001F600\n", 700)},
      {"crlf across chunks", repeat("ab\r\n", 1500)},
      {"only line breaks", repeat("\n", 5000)},
      {"mixed", random_text(7, 9000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Rope rope(c.text);
    expect_matches(rope, TextModel(c.text));
  }
}

TEST(Rope, EmptyTextHasOneEmptyLine) {
  const Rope rope;
  EXPECT_EQ(rope.len_lines(), 1u);
  EXPECT_EQ(rope.len_chars(), 0u);
  EXPECT_EQ(rope.line_to_char(0), 0u);
  EXPECT_EQ(rope.line_to_char(3), 0u);
  EXPECT_EQ(rope.char_to_line(5), 0u);
  EXPECT_EQ(rope.substr(0, 4), "");
  EXPECT_EQ(rope.slice(0, 3).len_chars(), 0u);
  CharCursor cur = rope.chars_at(0);
  EXPECT_FALSE(cur.next().has_value());
  EXPECT_FALSE(cur.prev().has_value());
}

TEST(Rope, IllFormedUtf8BecomesReplacementChars) {
  Rope rope(
      std::string_view("a\xff"
                       "b\xe2\x82",
                       5));
  EXPECT_EQ(rope.to_string(),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  rope.insert(1, std::string_view("\xc3", 1));
  EXPECT_EQ(rope.to_string(),
            "a\xEF\xBF\xBD\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  EXPECT_EQ(rope.len_chars(), 5u);
}

TEST(Rope, CursorsWalkCharsAndChunksBothWays) {
  const std::string text = random_text(11, 6000);
  const TextModel m(text);
  const Rope rope(text);
  for (const std::size_t start :
       {std::size_t{0}, std::size_t{1}, std::size_t{1023}, std::size_t{2500}, m.len_chars()}) {
    CharCursor fwd = rope.chars_at(start);
    for (std::size_t i = start; i < m.len_chars(); ++i) {
      ASSERT_EQ(fwd.pos(), i);
      ASSERT_EQ(fwd.next(), m.chars[i]);
    }
    EXPECT_FALSE(fwd.next().has_value());
    CharCursor back = rope.chars_at(start);
    for (std::size_t i = start; i-- > 0;) {
      ASSERT_EQ(back.prev(), m.chars[i]);
      ASSERT_EQ(back.pos(), i);
    }
    EXPECT_FALSE(back.prev().has_value());
  }
  std::string forward;
  ChunkCursor cur = rope.chunk_at_byte(0);
  forward += cur.chunk();
  while (cur.next()) {
    EXPECT_EQ(cur.byte_start(), forward.size());
    EXPECT_EQ(cur.char_start(), utf8::count_chars(forward));
    forward += cur.chunk();
  }
  EXPECT_EQ(forward, text);
  std::string backward(cur.chunk());
  while (cur.prev())
    backward.insert(0, cur.chunk());
  EXPECT_EQ(backward, text);
  EXPECT_EQ(cur.byte_start(), 0u);
}

TEST(Rope, SliceSharesAndKeepsBalance) {
  const std::string text = random_text(5, 20000);
  const TextModel m(text);
  const Rope rope(text);
  const std::vector<std::pair<std::size_t, std::size_t>> ranges = {
      {0, 0}, {0, 1}, {3, 900}, {1000, 1001}, {1500, 19000}, {0, 20000}, {19999, 30000}};
  for (const auto& [a, b] : ranges) {
    const Rope s = rope.slice(a, b);
    const std::size_t end = std::min<std::size_t>(b, m.len_chars());
    const std::string want =
        a < end ? text.substr(m.byte_of[a], m.byte_of[end] - m.byte_of[a]) : "";
    EXPECT_EQ(s.to_string(), want);
    EXPECT_EQ(rope.substr(a, b), want);
    EXPECT_EQ(RopeTestAccess::problems(s), "");
  }
  EXPECT_EQ(rope.to_string(), text);
}

TEST(Rope, SnapshotStaysWhileTheOriginalChanges) {
  const std::string text = random_text(3, 50000);
  Rope rope(text);
  const Rope snapshot = rope;
  std::thread reader([&snapshot, &text] {
    for (int round = 0; round < 20; ++round) {
      ASSERT_EQ(snapshot.to_string(), text);
      ASSERT_EQ(snapshot.char_to_line(snapshot.len_chars()), snapshot.len_lines() - 1);
    }
  });
  // A copy read and dropped on another thread: once it is gone, the
  // original goes back to changing its nodes in place.
  std::thread dropper([copy = rope, &text]() mutable {
    ASSERT_EQ(copy.to_string(), text);
    copy = Rope();
  });
  std::mt19937 rng(9);
  for (int i = 0; i < 2000; ++i) {
    const std::size_t at = rng() % (rope.len_chars() + 1);
    if (i % 2 == 0) {
      rope.insert(at, "x\u00e9\n");
    } else {
      rope.remove(at, at + rng() % 40);
    }
  }
  reader.join();
  dropper.join();
  EXPECT_EQ(snapshot.to_string(), text);
  EXPECT_EQ(RopeTestAccess::problems(rope), "");
  EXPECT_EQ(RopeTestAccess::problems(snapshot), "");
}

TEST(Rope, LargeTextsStayShallow) {
  const Rope rope(std::string(8 << 20, 'a'));
  EXPECT_EQ(RopeTestAccess::problems(rope), "");
  EXPECT_LE(RopeTestAccess::height(rope), 4u);
}

// Random edits against a plain string: contents, sizes, tree invariants and
// conversions after every step, with snapshots that must not change.
TEST(Rope, RandomEditsAgreeWithAPlainString) {
  std::mt19937 rng(20240521);
  std::string model = random_text(1, 30000);
  Rope rope(model);
  std::vector<std::pair<Rope, std::string>> snapshots;
  for (int step = 0; step < 3000; ++step) {
    const std::size_t len = utf8::count_chars(model);
    const unsigned op = rng() % 10;
    const std::size_t a = rng() % (len + 1);
    if (op < 5) {
      const std::size_t n = op == 4 ? 600 + rng() % 4000 : 1 + rng() % 12;
      const std::string piece = random_text(static_cast<unsigned>(rng()), n);
      rope.insert(a, piece);
      model.insert(utf8::byte_of_char(model, a), piece);
    } else if (op < 9) {
      const std::size_t n = op == 8 ? rng() % 5000 : rng() % 8;
      const std::size_t b = std::min(len, a + n);
      rope.remove(a, b);
      const std::size_t ba = utf8::byte_of_char(model, a);
      model.erase(ba, utf8::byte_of_char(model, b) - ba);
    } else {
      const std::size_t b = a + rng() % (len - a + 1);
      rope = rope.slice(a, b);
      const std::size_t ba = utf8::byte_of_char(model, a);
      model = model.substr(ba, utf8::byte_of_char(model, b) - ba);
      if (utf8::count_chars(model) < 100) {
        const std::string more = random_text(static_cast<unsigned>(rng()), 2000);
        rope.insert(0, more);
        model.insert(0, more);
      }
    }
    if (step % 97 == 0) snapshots.emplace_back(rope, model);
    ASSERT_EQ(RopeTestAccess::problems(rope), "") << "step " << step;
    ASSERT_EQ(rope.len_bytes(), model.size()) << "step " << step;
    if (step % 250 == 0) {
      expect_matches(rope, TextModel(model));
    } else {
      const TextModel m(model);
      ASSERT_EQ(rope.to_string(), model);
      ASSERT_EQ(rope.len_chars(), m.len_chars());
      ASSERT_EQ(rope.len_lines(), m.line_start.size());
      ASSERT_EQ(rope.len_utf16(), m.utf16_of.back());
      for (int probe = 0; probe < 20; ++probe) {
        const std::size_t c = rng() % (m.len_chars() + 1);
        ASSERT_EQ(rope.char_to_byte(c), m.byte_of[c]);
        ASSERT_EQ(rope.char_to_line(c), m.line_of[c]);
        ASSERT_EQ(rope.char_to_utf16(c), m.utf16_of[c]);
        const std::size_t l = rng() % m.line_start.size();
        ASSERT_EQ(rope.line_to_char(l), m.line_start[l]);
      }
    }
  }
  for (const auto& [snap, text] : snapshots) {
    EXPECT_EQ(snap.to_string(), text);
    EXPECT_EQ(RopeTestAccess::problems(snap), "");
  }
}

// Keystrokes at one cursor, the case the rope serves from the path of its
// last edit: each piece typed, each backspace and forward delete checked
// against a plain string, including where the chunk splits, joins its
// neighbour, or the cursor sits on a chunk boundary.
struct BurstCase {
  const char* name;
  std::string text;
  std::size_t cursor;  // char index
  std::size_t typed;
  std::size_t backspaces;
  std::size_t deletes;  // forward, after the backspaces
};

// What one keystroke types: ASCII, two-, three- and four-byte chars and line
// breaks in turn, so that every size the rope counts changes.
std::string_view burst_piece(std::size_t i) {
  static constexpr std::string_view kPieces[] = {"a",  "\u00e9", "\u4e2d", "\U0001F600",
                                                 "\n", "b",      "\r",     "c"};
  return kPieces[i % std::size(kPieces)];
}

// Char index where the second chunk of the rope starts.
std::size_t second_chunk_start(const std::string& text) {
  const Rope rope(text);
  ChunkCursor cur = rope.chunk_at_byte(0);
  EXPECT_TRUE(cur.next());
  return cur.char_start();
}

// The tree check also compares every recorded size with its chunks, so the
// text and the tree together vouch for every count.
void expect_same_text(const Rope& rope, const std::string& model, std::size_t step) {
  ASSERT_EQ(RopeTestAccess::problems(rope), "") << "step " << step;
  ASSERT_EQ(rope.to_string(), model) << "step " << step;
}

TEST(Rope, TypingAtOneCursorAgreesWithAPlainString) {
  const std::string lines = repeat("abcdefgh\n", 2000);
  const std::string wide = repeat("\u00e9\u4e2d\n", 3000);
  const std::vector<BurstCase> cases = {
      {"a burst inside a chunk", lines, 5000, 64, 64, 0},
      {"a burst that splits its chunk", lines, 5000, 700, 700, 0},
      {"backspaces past the typed text join chunks", lines, 5000, 10, 900, 0},
      {"forward deletes join chunks", lines, 5000, 5, 0, 900},
      {"multi-byte chars around the cursor", wide, 4001, 400, 450, 300},
      {"cursor on a chunk boundary", lines, second_chunk_start(lines), 40, 80, 40},
      {"cursor on a multi-byte chunk boundary", wide, second_chunk_start(wide), 40, 80, 40},
      {"cursor at the start", lines, 0, 30, 30, 300},
      {"cursor at the end", lines, 18000, 300, 500, 0},
      {"a text of one chunk emptied and typed again", "hello\nworld", 5, 20, 25, 6},
  };
  for (const BurstCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rope rope(c.text);
    std::string model = c.text;
    std::size_t cursor = c.cursor;
    std::size_t step = 0;
    for (std::size_t i = 0; i < c.typed; ++i, ++step) {
      const std::string_view piece = burst_piece(i);
      rope.insert(cursor, piece);
      model.insert(utf8::byte_of_char(model, cursor), piece);
      ++cursor;
      expect_same_text(rope, model, step);
    }
    for (std::size_t i = 0; i < c.backspaces && cursor > 0; ++i, ++step) {
      rope.remove(cursor - 1, cursor);
      const std::size_t at = utf8::byte_of_char(model, cursor - 1);
      model.erase(at, utf8::byte_of_char(model, cursor) - at);
      --cursor;
      expect_same_text(rope, model, step);
    }
    for (std::size_t i = 0; i < c.deletes; ++i, ++step) {
      rope.remove(cursor, cursor + 1);
      const std::size_t at = utf8::byte_of_char(model, cursor);
      model.erase(at,
                  utf8::byte_of_char(model, std::min(cursor + 1, utf8::count_chars(model))) - at);
      expect_same_text(rope, model, step);
    }
    if (c.typed + c.backspaces + c.deletes > 0) {
      // Typing again where the text was emptied or joined.
      rope.insert(cursor, "z\n");
      model.insert(utf8::byte_of_char(model, cursor), "z\n");
    }
    expect_matches(rope, TextModel(model));
  }
}

// Snapshots taken in the middle of a burst keep their text while the burst
// goes on, one of them read and dropped on another thread.
TEST(Rope, SnapshotsTakenDuringABurstKeepTheirText) {
  std::string model = repeat("0123456789abcdef\n", 1000);
  Rope rope(model);
  std::vector<std::pair<Rope, std::string>> snapshots;
  std::thread dropper;
  const std::size_t cursor = 9000;
  for (std::size_t i = 0; i < 200; ++i) {
    const std::string_view piece = burst_piece(i);
    rope.insert(cursor + i, piece);
    model.insert(utf8::byte_of_char(model, cursor + i), piece);
    if (i % 7 == 0) snapshots.emplace_back(rope, model);
    if (i == 50) {
      dropper = std::thread([copy = rope, text = model]() mutable {
        ASSERT_EQ(copy.to_string(), text);
        copy = Rope();
      });
    }
  }
  for (std::size_t i = 200; i > 0; --i) {
    rope.remove(cursor + i - 1, cursor + i);
    const std::size_t at = utf8::byte_of_char(model, cursor + i - 1);
    model.erase(at, utf8::byte_of_char(model, cursor + i) - at);
    if (i % 11 == 0) snapshots.emplace_back(rope, model);
  }
  dropper.join();
  EXPECT_EQ(rope.to_string(), model);
  EXPECT_EQ(RopeTestAccess::problems(rope), "");
  for (const auto& [snap, text] : snapshots) {
    EXPECT_EQ(snap.to_string(), text);
    EXPECT_EQ(RopeTestAccess::problems(snap), "");
  }
}

// A rope given another text, by copy or by move, edits that text and not the
// tree it had before.
TEST(Rope, AReplacedRopeEditsItsNewText) {
  const std::string first = repeat("first line\n", 2000);
  const std::string second = repeat("second\n", 3000);
  Rope rope(first);
  rope.insert(5000, "x");
  rope.insert(5001, "y");

  rope = Rope(second);
  rope.insert(5002, "z");
  std::string want = second;
  want.insert(5002, "z");
  EXPECT_EQ(rope.to_string(), want);

  const Rope other(first);
  rope.insert(5003, "w");
  rope = other;
  rope.insert(5004, "v");
  want = first;
  want.insert(5004, "v");
  EXPECT_EQ(rope.to_string(), want);
  EXPECT_EQ(other.to_string(), first);

  Rope moved = std::move(rope);
  moved.remove(5004, 5005);
  EXPECT_EQ(moved.to_string(), first);
  rope = Rope("short");
  rope.insert(5, "!");
  EXPECT_EQ(rope.to_string(), "short!");
  EXPECT_EQ(RopeTestAccess::problems(rope), "");
  EXPECT_EQ(RopeTestAccess::problems(moved), "");
}

}  // namespace
}  // namespace vem::editor::text
