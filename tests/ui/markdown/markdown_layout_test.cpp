#include "ui/markdown/markdown_layout.h"

#include <gtest/gtest.h>

namespace vem::ui::markdown {
namespace {

// Each slot's colour is its own number, so a run names the slot it uses.
class SlotColours final : public editor::ThemeColours {
 public:
  ImU32 colour(std::size_t index) const override { return static_cast<ImU32>(index); }
};

constexpr ImU32 kOrdinary = 1000;

struct MarkdownLayout : ::testing::Test {
  SlotColours colours;
  Style style{FontSpec{"editor", 12.0f}, FontSpec{"mono", 12.0f}, kOrdinary};
  LayoutJob job;

  bool lay(std::string_view text) { return layout(job, text, style, colours); }
  // The runs without the line breaks, as (text, colour).
  std::vector<std::pair<std::string, ImU32>> runs() const {
    std::vector<std::pair<std::string, ImU32>> out;
    for (const TextRun& run : job.runs) {
      if (run.text == "\n") continue;
      out.emplace_back(run.text, run.format.color);
    }
    return out;
  }
  using Runs = std::vector<std::pair<std::string, ImU32>>;
};

TEST_F(MarkdownLayout, OneHundredLinesShowSixtyAndAnEllipsis) {
  std::string text;
  for (int i = 0; i < 100; ++i)
    text += "line\n\n";
  text += "|---|---|\n";
  EXPECT_FALSE(lay(text));
  const std::string shown = job.text();
  EXPECT_TRUE(shown.ends_with("line\n…"));
  EXPECT_EQ(job.runs.back().format.color, kSecondary);
  std::size_t lines = 0;
  for (const TextRun& run : job.runs)
    lines += run.text == "line";
  EXPECT_EQ(lines, 60u);
}

TEST_F(MarkdownLayout, InlineMarksTable) {
  struct Case {
    const char* text;
    Runs expected;
  };
  const Case cases[] = {
      {"snake_case_name", {{"snake_case_name", kOrdinary}}},
      {"_word_ after", {{"word", kOrdinary}, {" after", kOrdinary}}},
      {"a * b", {{"a * b", kOrdinary}}},
      {"**bold** rest", {{"bold", kStrong}, {" rest", kOrdinary}}},
      {"use `x()` now", {{"use ", kOrdinary}, {"x()", kStrong}, {" now", kOrdinary}}},
      {"a ` b", {{"a ` b", kOrdinary}}},
      {"\\*not\\*", {{"*not*", kOrdinary}}},
      {"[same](same)", {{"same", kLink}}},
      {"[doc](https://example.org/x)", {{"doc", kLink}, {" (https://example.org/x)", kFaint}}},
      {"![img](pic.png)", {{"img", kLink}}},
      {"[not a link] (x)", {{"[not a link] (x)", kOrdinary}}},
  };
  for (const Case& c : cases) {
    job = LayoutJob{};
    EXPECT_TRUE(lay(c.text));
    EXPECT_EQ(runs(), c.expected) << c.text;
  }
  job = LayoutJob{};
  lay("_word_");
  ASSERT_EQ(job.runs.size(), 1u);
  EXPECT_TRUE(job.runs[0].format.italics);
  job = LayoutJob{};
  lay("**b**");
  EXPECT_EQ(job.runs[0].format.font.family, kBoldFamily);
}

TEST_F(MarkdownLayout, ALinkTargetIsCutToEightyCharacters) {
  const std::string target(100, 't');
  lay("[a](" + target + ")");
  ASSERT_EQ(job.runs.size(), 2u);
  EXPECT_EQ(job.runs[1].text, " (" + std::string(80, 't') + ")");
}

TEST_F(MarkdownLayout, BoldInsideAQuoteKeepsTheStrongColour) {
  lay("> quoted **loud** text");
  EXPECT_EQ(
      runs(),
      (Runs{{"▏ ", kFaint}, {"quoted ", kSecondary}, {"loud", kStrong}, {" text", kSecondary}}));
}

TEST_F(MarkdownLayout, BlocksTable) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"---", "────────"},
      {"*_*", "────────"},
      {"- - -", "• - -"},
      {"####### seven", "####### seven"},
      {"## Title", "Title"},
      {"  - nested", "  • nested"},
      {"| a | b |\n|---|:--:|\n| c | d |", "a  │  b\nc  │  d"},
      {"para one\n\npara two", "para one\n\npara two"},
      {"```rust\nlet x = 1;  \n```\nafter", " let x = 1; \nafter"},
      {"```\nopen\nstill code", " open \n still code "},
      {"```a```", ""},
  };
  for (const Case& c : cases) {
    job = LayoutJob{};
    lay(c.text);
    EXPECT_EQ(job.text(), c.shown) << c.text;
  }
}

TEST_F(MarkdownLayout, CodeLinesUseTheCodeFontOnTheCodeBackground) {
  lay("```\ncode\n```");
  ASSERT_EQ(job.runs.size(), 1u);
  EXPECT_EQ(job.runs[0].format.font.family, "mono");
  EXPECT_EQ(job.runs[0].format.color, kCodeText);
  EXPECT_EQ(job.runs[0].format.background, kCodeBackground);
}

}  // namespace
}  // namespace vem::ui::markdown
