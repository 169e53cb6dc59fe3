#include "core/run/output/output_buffer.h"

#include <gtest/gtest.h>

namespace vem::core::run::output {
namespace {

std::vector<std::string> texts(const OutputBuffer& buffer) {
  std::vector<std::string> out;
  for (const Line& line : buffer.lines())
    out.push_back(line.text);
  return out;
}

using Texts = std::vector<std::string>;

TEST(OutputBuffer, CarriageReturnsLineFeedsAndControls) {
  struct Case {
    std::string input;
    Texts lines;
  };
  const std::vector<Case> cases = {
      {"10%\r20%\rdone\n", {"done"}},
      {"abc\r\n", {"abc"}},
      {"a\tb\n", {"a    b"}},
      {"ab\bc\n", {"abc"}},
      {"\n\n", {"", ""}},
      {"x\x7f\xc2\x85y\n", {"xy"}},  // DEL and C1 controls are dropped
      {"\x1b]0;title\x07ok\n", {"ok"}},
      {"\x1b]0;title\x1b\\ok\n", {"ok"}},
      {"keep\x1b[2Kthis\n", {"keepthis"}},  // erasing is not done
      {"a\x1bZb\n", {"ab"}},                // an unknown escape drops its one character
      {"\x1bPdevice\x1b[x\x1b\\shown\n", {"shown"}},
      {"bad\xff\xfe!\n", {"bad\xEF\xBF\xBD\xEF\xBF\xBD!"}},
  };
  for (const Case& c : cases) {
    OutputBuffer buffer;
    buffer.feed(Stream::Stdout, c.input);
    EXPECT_EQ(texts(buffer), c.lines) << c.input;
  }
}

TEST(OutputBuffer, CharacterCutBetweenChunksIsJoined) {
  OutputBuffer buffer;
  const std::string euro = "\xE2\x82\xAC";
  buffer.feed(Stream::Stdout, "a" + euro.substr(0, 2));
  buffer.feed(Stream::Stdout, euro.substr(2) + "b\n");
  EXPECT_EQ(texts(buffer), Texts{"a" + euro + "b"});
  // A byte at a time.
  OutputBuffer slow;
  for (const char c : "x" + euro + "\xF0\x9F\x98\x80\n")
    slow.feed(Stream::Stdout, std::string(1, c));
  EXPECT_EQ(texts(slow), Texts{"x" + euro + "\xF0\x9F\x98\x80"});
}

TEST(OutputBuffer, LongLinesAreCutWithoutSplittingCharacters) {
  OutputBuffer buffer;
  buffer.feed(Stream::Stdout, std::string(20000, 'x'));
  ASSERT_EQ(buffer.lines().size(), 2u);
  EXPECT_EQ(buffer.lines()[0].text.size(), 16384u);
  EXPECT_EQ(buffer.lines()[1].text.size(), 3616u);

  OutputBuffer wide;
  wide.feed(Stream::Stdout, std::string(16383, 'x') + "\xC3\xA9" + "y\n");
  ASSERT_EQ(wide.lines().size(), 2u);
  EXPECT_EQ(wide.lines()[0].text.size(), 16383u);
  EXPECT_EQ(wide.lines()[1].text, "\xC3\xA9y");
  // System lines are never cut.
  wide.push_system(std::string(20000, 's'));
  EXPECT_EQ(wide.lines().back().text.size(), 20000u);
}

TEST(OutputBuffer, StreamsKeepToTheirOwnLines) {
  OutputBuffer buffer;
  buffer.feed(Stream::Stdout, "a");
  buffer.feed(Stream::Stderr, "err\n");
  buffer.feed(Stream::Stdout, "b\n");
  EXPECT_EQ(texts(buffer), (Texts{"ab", "err"}));
  EXPECT_EQ(buffer.lines()[0].stream, Stream::Stdout);
  EXPECT_EQ(buffer.lines()[1].stream, Stream::Stderr);
}

TEST(OutputBuffer, SystemLinesEndTheOpenLines) {
  OutputBuffer buffer;
  buffer.feed(Stream::Stdout, "abc");
  buffer.push_system("Stopped.\t(1.0 s)\n\x01\xC2\x85\xC2\xA0!");
  buffer.feed(Stream::Stdout, "def\n");
  EXPECT_EQ(texts(buffer), (Texts{"abc", "Stopped.(1.0 s)\xC2\xA0!", "def"}));
  EXPECT_FALSE(buffer.lines()[1].stream.has_value());
  EXPECT_TRUE(buffer.lines()[1].spans.empty());
}

TEST(OutputBuffer, ColourCodesBecomeSpans) {
  OutputBuffer buffer;
  buffer.feed(Stream::Stdout, "\x1b[1;31mE\x1b[0mok\n");
  ASSERT_EQ(buffer.lines().size(), 1u);
  Style bold_red;
  bold_red.bold = true;
  bold_red.foreground = Indexed{1};
  EXPECT_EQ(buffer.lines()[0].spans, (std::vector<Span>{{0, 1, bold_red}}));

  // The style outlives the chunk and the line.
  OutputBuffer spread;
  spread.feed(Stream::Stderr, "\x1b[4mab");
  spread.feed(Stream::Stderr, "c\nd\n");
  Style underline;
  underline.underline = true;
  EXPECT_EQ(spread.lines()[0].spans, (std::vector<Span>{{0, 3, underline}}));
  EXPECT_EQ(spread.lines()[1].spans, (std::vector<Span>{{0, 1, underline}}));
}

TEST(OutputBuffer, ColourCodeTable) {
  struct Case {
    std::string params;
    Style expected;
  };
  auto with = [](auto change) {
    Style style;
    change(style);
    return style;
  };
  const std::vector<Case> cases = {
      {"38;2;255;128;0", with([](Style& s) {
         s.foreground = Rgb{255, 128, 0};
       })},
      {"38;2;255", Style{}},
      {"38;2;255;1;2;1", with([](Style& s) {
         s.foreground = Rgb{255, 1, 2};
         s.bold = true;
       })},
      {"38;5;208", with([](Style& s) { s.foreground = Indexed{208}; })},
      {"48;5;300", with([](Style& s) { s.background = Indexed{44}; })},
      {"38:5:9", with([](Style& s) { s.foreground = Indexed{9}; })},
      {"38;5", Style{}},
      {"38;7;1", with([](Style& s) { s.bold = true; })},  // 7 ignored, 1 handled on its own
      {"92;103", with([](Style& s) {
         s.foreground = Indexed{10};
         s.background = Indexed{11};
       })},
      {"1;2;3;4;22", with([](Style& s) {
         s.italic = true;
         s.underline = true;
       })},
      {"+1", with([](Style& s) { s.bold = true; })},
      {"65536;1", with([](Style& s) { s.bold = true; })},
      {"31;39;41;49", Style{}},
      {"3;23;4;24", Style{}},
      {"1;0", Style{}},
      {"1;", Style{}},
      {"", Style{}},
  };
  for (const Case& c : cases) {
    Style style;
    apply_sgr(c.params, style);
    EXPECT_EQ(style, c.expected) << c.params;
  }
}

TEST(OutputBuffer, OverlongControlSequenceIsIgnoredNotShown) {
  OutputBuffer buffer;
  buffer.feed(Stream::Stdout, "\x1b[" + std::string(200, '1') + "mtext\n");
  EXPECT_EQ(texts(buffer), Texts{"text"});
  OutputBuffer abandoned;
  abandoned.feed(Stream::Stdout, "\x1b[12\xC3\xA9x\n");
  EXPECT_EQ(texts(abandoned), Texts{"x"});
}

TEST(OutputBuffer, LimitsDropTheOldestLines) {
  OutputBuffer buffer(3, 1000);
  buffer.feed(Stream::Stdout, "1\n2\n3\n4\n5\n");
  EXPECT_EQ(texts(buffer), (Texts{"3", "4", "5"}));
  EXPECT_EQ(buffer.dropped(), 2u);

  OutputBuffer bytes(100, 10);
  bytes.feed(Stream::Stdout, "aaaa\nbbbb\ncccc\n");
  EXPECT_EQ(texts(bytes), (Texts{"bbbb", "cccc"}));
  EXPECT_EQ(bytes.total(), 8u);
  // The newest line stays even when it alone is over the limit.
  bytes.feed(Stream::Stdout, std::string(50, 'z'));
  EXPECT_EQ(texts(bytes), Texts{std::string(50, 'z')});

  OutputBuffer defaults;
  std::string many;
  for (int i = 0; i < 100'010; ++i)
    many += "l\n";
  defaults.feed(Stream::Stdout, many);
  EXPECT_EQ(defaults.lines().size(), 100'000u);
  EXPECT_EQ(defaults.dropped(), 10u);
}

TEST(OutputBuffer, OpenLineTrimmedAwayStartsANewLine) {
  OutputBuffer buffer(2, 1000);
  buffer.feed(Stream::Stdout, "out");
  buffer.feed(Stream::Stderr, "e1\ne2\n");
  buffer.feed(Stream::Stdout, "more\n");
  EXPECT_EQ(texts(buffer), (Texts{"e2", "more"}));
}

TEST(OutputBuffer, FindIgnoresCase) {
  OutputBuffer buffer;
  buffer.feed(Stream::Stdout, "error: x\nfine\nError\nERRORS ERROR\n");
  EXPECT_EQ(buffer.find("ERROR", 10000), (std::vector<FindHit>{{0, 0, 5}, {2, 0, 5}, {3, 0, 5}}));
  EXPECT_EQ(buffer.find("error", 2).size(), 2u);
  EXPECT_TRUE(buffer.find("", 10).empty());
  // Lower-casing "İ" grows it by a byte: an offset inside a character of the
  // line's own text gives an empty range.
  OutputBuffer turkish;
  turkish.feed(Stream::Stdout, "\xC4\xB0\xC3\xA9\n");
  EXPECT_EQ(turkish.find("\xC3\xA9", 10), (std::vector<FindHit>{{0, 0, 0}}));
}

TEST(OutputBuffer, TextsAndClear) {
  OutputBuffer buffer;
  buffer.feed(Stream::Stdout, "a\nb\nc");
  EXPECT_EQ(buffer.text(), "a\nb\nc\n");
  EXPECT_EQ(buffer.text_of(1, 2), "b\n");
  EXPECT_EQ(buffer.text_of(1, 99), "b\nc\n");
  EXPECT_EQ(buffer.text_of(2, 1), "");
  const auto revision = buffer.revision();
  buffer.feed(Stream::Stdout, "");
  EXPECT_EQ(buffer.revision(), revision);
  buffer.feed(Stream::Stdout, "\x1b[31m");
  buffer.clear();
  EXPECT_EQ(buffer.cleared(), 3u);
  EXPECT_EQ(buffer.dropped(), 3u);
  EXPECT_EQ(buffer.total(), 0u);
  EXPECT_GT(buffer.revision(), revision);
  // The open line is gone, the colour is kept.
  buffer.feed(Stream::Stdout, "d\n");
  ASSERT_EQ(texts(buffer), Texts{"d"});
  EXPECT_EQ(buffer.lines()[0].spans.size(), 1u);
}

}  // namespace
}  // namespace vem::core::run::output
