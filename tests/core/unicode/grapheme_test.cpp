#include "core/unicode/grapheme.h"

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include "core/unicode/utf8.h"

namespace vem::core::unicode {
namespace {

struct ClusterCase {
  const char* name;
  std::vector<std::string> clusters;
};

const std::vector<ClusterCase>& cluster_cases() {
  static const std::vector<ClusterCase> cases = {
      {"empty", {}},
      {"ascii", {"a", "b", " ", "c"}},
      {"combining marks", {"e\xCC\x81", "x", "a\xCC\x88\xCC\x81"}},
      {"lone combining mark", {"\xCC\x81", "a"}},
      {"zwj family",
       {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", "!"}},
      {"rainbow flag", {"\xF0\x9F\x8F\xB3\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x8C\x88"}},
      {"skin tone", {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "k"}},
      {"keycap", {"1\xEF\xB8\x8F\xE2\x83\xA3", "2"}},
      // DE, FR, then a lone regional indicator.
      {"regional indicators",
       {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",
        "\xF0\x9F\x87\xAE"}},
      // A precomposed syllable, the same kind of syllable as L V T jamo, a lone L.
      {"hangul", {"\xEA\xB0\x81", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", "\xE1\x84\x80"}},
      {"cjk", {"\xE6\xBC\xA2", "\xE5\xAD\x97"}},
      {"astral", {"\xF0\x9D\x84\x9E", "a", "\xF0\x9F\x98\x80"}},
      {"crlf", {"a", "\r\n", "b", "\n", "\r", "c", "\r"}},
      {"tab and controls", {"\t", std::string(1, '\0'), "\x1B", "x"}},
      // Each ill-formed subpart is one U+FFFD, and a combining mark attaches to it.
      {"invalid bytes", {"a", "\xE2\x82", "b", "\xFF", "\x80", "\xC0", "\x80", "\xE2\x82\xCC\x81"}},
  };
  return cases;
}

std::string joined(const ClusterCase& c) {
  std::string text;
  for (const std::string& cluster : c.clusters)
    text += cluster;
  return text;
}

std::vector<std::size_t> boundaries_of(const ClusterCase& c) {
  std::vector<std::size_t> boundaries = {0};
  for (const std::string& cluster : c.clusters)
    boundaries.push_back(boundaries.back() + cluster.size());
  return boundaries;
}

// next and prev from every byte offset of the text and two past its end.
// Offsets inside a scalar count as its start.
void expect_steps(const ClusterCase& c, const std::string& text,
                  const std::function<std::size_t(std::size_t)>& next,
                  const std::function<std::size_t(std::size_t)>& prev, const char* how) {
  const std::vector<std::size_t> boundaries = boundaries_of(c);
  for (std::size_t offset = 0; offset <= text.size() + 2; ++offset) {
    const auto after = std::upper_bound(boundaries.begin(), boundaries.end(), offset);
    const std::size_t expected_next = after == boundaries.end() ? text.size() : *after;
    EXPECT_EQ(next(offset), expected_next) << c.name << " " << how << " next @" << offset;

    const std::size_t from = scalar_start(text, offset);
    const auto before = std::lower_bound(boundaries.begin(), boundaries.end(), from);
    const std::size_t expected_prev = before == boundaries.begin() ? 0 : *std::prev(before);
    EXPECT_EQ(prev(offset), expected_prev) << c.name << " " << how << " prev @" << offset;
  }
}

// A text cut into pieces at the given byte offsets.
class PiecedText final : public ChunkedText {
 public:
  PiecedText(std::string text, std::vector<std::size_t> cuts) : text_(std::move(text)) {
    cuts.push_back(0);
    cuts.push_back(text_.size());
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    cuts_ = std::move(cuts);
  }

  std::size_t byte_length() const override { return text_.size(); }

  TextChunk chunk_at(std::size_t offset) const override {
    requested.push_back(offset);
    const auto after = std::upper_bound(cuts_.begin(), cuts_.end(), offset);
    const std::size_t start = *std::prev(after);
    const std::size_t end = after == cuts_.end() ? text_.size() : *after;
    return {std::string_view(text_).substr(start, end - start), start};
  }

  mutable std::vector<std::size_t> requested;

 private:
  std::string text_;
  std::vector<std::size_t> cuts_;
};

std::vector<std::size_t> every_scalar_start(const std::string& text) {
  std::vector<std::size_t> cuts;
  for (std::size_t offset = 0; offset < text.size(); offset += decode_utf8(text, offset).length) {
    cuts.push_back(offset);
  }
  return cuts;
}

TEST(Grapheme, BoundariesInAContiguousText) {
  for (const ClusterCase& c : cluster_cases()) {
    const std::string text = joined(c);
    expect_steps(
        c, text, [&](std::size_t offset) { return next_grapheme_boundary(text, offset); },
        [&](std::size_t offset) { return prev_grapheme_boundary(text, offset); }, "contiguous");
  }
}

TEST(Grapheme, BoundariesAcrossPiecesMatchTheContiguousText) {
  for (const ClusterCase& c : cluster_cases()) {
    const std::string text = joined(c);
    // Every scalar a piece of its own: each step has to fetch neighbouring
    // pieces for its context.
    const PiecedText pieced(text, every_scalar_start(text));
    expect_steps(
        c, text, [&](std::size_t offset) { return next_grapheme_boundary(pieced, offset); },
        [&](std::size_t offset) { return prev_grapheme_boundary(pieced, offset); }, "pieced");
  }
}

TEST(Grapheme, WalkerYieldsEachCluster) {
  for (const ClusterCase& c : cluster_cases()) {
    const std::string text = joined(c);
    GraphemeWalker walker(text);
    std::vector<std::string> seen;
    std::vector<std::size_t> offsets;
    for (;;) {
      offsets.push_back(walker.offset());
      const std::string_view cluster = walker.next();
      if (cluster.empty()) break;
      seen.emplace_back(cluster);
    }
    EXPECT_EQ(seen, c.clusters) << c.name;
    EXPECT_EQ(offsets, boundaries_of(c)) << c.name;
    EXPECT_TRUE(walker.next().empty());
  }
}

TEST(Grapheme, WalkersAndStepsCanNest) {
  const std::string flags = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
  const std::string marks = "e\xCC\x81o\xCC\x88";
  GraphemeWalker outer(flags);
  EXPECT_EQ(outer.next().size(), 8u);
  {
    GraphemeWalker inner(marks);
    EXPECT_EQ(inner.next(), "e\xCC\x81");
    EXPECT_EQ(next_grapheme_boundary(flags, 4), 8u);
    EXPECT_EQ(inner.next(), "o\xCC\x88");
    EXPECT_TRUE(inner.next().empty());
  }
  EXPECT_EQ(outer.next().size(), 8u);
  EXPECT_TRUE(outer.next().empty());
}

// ICU's own UTF-8 text segmented by a fresh iterator, as the reference.
std::vector<std::size_t> icu_boundaries(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status);
  UBreakIterator* breaks = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
  ubrk_setUText(breaks, ut, &status);
  EXPECT_TRUE(U_SUCCESS(status));
  std::vector<std::size_t> boundaries;
  for (std::int32_t b = ubrk_first(breaks); b != UBRK_DONE; b = ubrk_next(breaks)) {
    boundaries.push_back(static_cast<std::size_t>(b));
  }
  ubrk_close(breaks);
  utext_close(ut);
  return boundaries;
}

std::string random_text(std::mt19937& random) {
  static const std::vector<std::string> fragments = {"a",
                                                     " ",
                                                     "\r",
                                                     "\n",
                                                     "\xCC\x81",
                                                     "\xE2\x80\x8D",
                                                     "\xEF\xB8\x8F",
                                                     "\xF0\x9F\x87\xA9",
                                                     "\xF0\x9F\x91\xA8",
                                                     "\xF0\x9F\x8F\xBD",
                                                     "\xE1\x84\x80",
                                                     "\xE1\x85\xA1",
                                                     "\xE1\x86\xA8",
                                                     "\xEA\xB0\x81",
                                                     "\xE6\xBC\xA2",
                                                     "\xF0\x9D\x84\x9E",
                                                     "\xE2\x82",
                                                     "\x80",
                                                     "\xFF",
                                                     "\xE0\xA4\x95",
                                                     "\xE0\xA5\x8D",
                                                     "\xE0\xA4\xBF"};
  std::uniform_int_distribution<std::size_t> pick(0, fragments.size() - 1);
  std::uniform_int_distribution<int> size(0, 40);
  std::string text;
  for (int n = size(random); n > 0; --n)
    text += fragments[pick(random)];
  return text;
}

TEST(Grapheme, AgreesWithIcuOnMixedText) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const std::string text = random_text(random);
    const std::vector<std::size_t> expected = icu_boundaries(text);
    std::vector<std::size_t> walked = {0};
    GraphemeWalker walker(text);
    while (!walker.next().empty())
      walked.push_back(walker.offset());
    EXPECT_EQ(walked, expected) << testing::PrintToString(text);

    // Pieces of random size, cut between scalars.
    std::vector<std::size_t> cuts = every_scalar_start(text);
    std::shuffle(cuts.begin(), cuts.end(), random);
    cuts.resize(cuts.size() / 3);
    const PiecedText pieced(text, cuts);
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
      EXPECT_EQ(next_grapheme_boundary(pieced, expected[i]), expected[i + 1])
          << testing::PrintToString(text);
      EXPECT_EQ(prev_grapheme_boundary(pieced, expected[i + 1]), expected[i])
          << testing::PrintToString(text);
    }
  }
}

TEST(Grapheme, PiecesCutInsideScalarsStillGiveOrderedBoundaries) {
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    const std::string text = random_text(random);
    std::vector<std::size_t> cuts;
    for (std::size_t offset = 1; offset < text.size(); ++offset) {
      if (random() % 3 == 0) cuts.push_back(offset);
    }
    const PiecedText pieced(text, cuts);
    for (std::size_t offset = 0; offset < text.size(); ++offset) {
      const std::size_t next = next_grapheme_boundary(pieced, offset);
      EXPECT_GT(next, offset);
      EXPECT_LE(next, text.size());
      const std::size_t prev = prev_grapheme_boundary(pieced, offset + 1);
      EXPECT_LE(prev, offset);
    }
  }
}

TEST(Grapheme, AStepReadsOnlyPiecesNearThePosition) {
  std::string text;
  for (int i = 0; i < 10000; ++i)
    text += "ab\xCC\x81 ";
  std::vector<std::size_t> cuts;
  for (std::size_t offset = 100; offset < text.size(); offset += 100)
    cuts.push_back(offset);
  const PiecedText pieced(text, cuts);
  EXPECT_EQ(next_grapheme_boundary(pieced, 25001), 25004u);
  EXPECT_EQ(prev_grapheme_boundary(pieced, 25004), 25001u);
  ASSERT_FALSE(pieced.requested.empty());
  for (const std::size_t offset : pieced.requested) {
    EXPECT_LT(offset, 25300u);
    EXPECT_GT(offset, 24700u);
  }
}

// Six GiB of "e" with a combining acute accent, made up on request: more than
// ICU's 32-bit offsets reach.
class HugeText final : public ChunkedText {
 public:
  static constexpr std::size_t kPiece = 3 * 1024;
  static constexpr std::size_t kLength = std::size_t{3} << 31;

  HugeText() {
    for (std::size_t i = 0; i < kPiece; i += 3)
      piece_ += "e\xCC\x81";
  }
  std::size_t byte_length() const override { return kLength; }
  TextChunk chunk_at(std::size_t offset) const override {
    const std::size_t start = offset / kPiece * kPiece;
    return {std::string_view(piece_).substr(0, std::min(kPiece, kLength - start)), start};
  }

 private:
  std::string piece_;
};

TEST(Grapheme, TextsBeyondIcuOffsetsAreSegmented) {
  const HugeText text;
  const std::vector<std::size_t> positions = {0,
                                              3,
                                              std::size_t{3} << 29,
                                              (std::size_t{3} << 29) + 3,
                                              std::size_t{3} << 30,
                                              (std::size_t{3} << 30) + (std::size_t{3} << 28),
                                              HugeText::kLength - 3};
  for (const std::size_t at : positions) {
    ASSERT_EQ(at % 3, 0u);
    EXPECT_EQ(next_grapheme_boundary(text, at), at + 3) << at;
    EXPECT_EQ(next_grapheme_boundary(text, at + 1), at + 3) << at;
    EXPECT_EQ(prev_grapheme_boundary(text, at + 3), at) << at;
    EXPECT_EQ(prev_grapheme_boundary(text, at + 2), at) << at;
  }
  EXPECT_EQ(next_grapheme_boundary(text, HugeText::kLength), HugeText::kLength);
  EXPECT_EQ(prev_grapheme_boundary(text, HugeText::kLength + 9), HugeText::kLength - 3);
}

}  // namespace
}  // namespace vem::core::unicode
