// Highlighting real text of every language, and how captures resolve into
// spans.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/support/syntax_samples.h"
#include "editor/syntax/string_text.h"
#include "editor/syntax/ts/capture_spans.h"
#include "editor/syntax/ts/syntax.h"

namespace vem::editor::syntax::ts {
namespace {

using K = HighlightKind;
using fixtures::kind_covering;
using fixtures::sample_text;

std::vector<Span> highlight_all(Language language, const std::string& text) {
  const StringText source(text);
  auto syntax = Syntax::create(language, source);
  if (!syntax) {
    ADD_FAILURE() << "no syntax for " << Language::display_name(language);
    return {};
  }
  return syntax->highlights(source, 0, source.len_lines());
}

struct Token {
  const char* text;
  std::optional<HighlightKind> kind;  // none: left uncoloured
  std::size_t occurrence = 0;
};

struct Sample {
  Language language;
  std::vector<Token> tokens;
};

TEST(Highlights, KeyTokensOfEveryLanguage) {
  const std::vector<Sample> samples = {
      {Language::TypeScript,
       {{"// Greets a user by name.", K::Comment},
        {"interface", K::Keyword},
        {"greet", K::Function},
        {"\"Hello, \"", K::String},
        {"return", K::Keyword},
        {"User", K::Type, 1},
        {"string", K::Type, 1}}},
      {Language::Tsx,
       {{"// A button with a label.", K::Comment},
        {"function", K::Keyword},
        {"button", K::Tag, 1},
        {"className", K::Attribute},
        {"\"primary\"", K::String}}},
      {Language::JavaScript,
       {{"// Counts the words of a text.", K::Comment},
        {"function", K::Keyword},
        {"countWords", K::Function},
        {"return", K::Keyword},
        {"`hi ", K::String},
        {"countWords", K::Function, 1},
        {"\"a b\"", K::String},
        {"words", std::nullopt, 1}}},
      {Language::Kotlin,
       {{"// Adds two numbers.", K::Comment},
        {"fun", K::Keyword},
        {"add", K::Function},
        {"a", K::Parameter, 1},
        {"Int", K::Type},
        {"\"sum: ", K::String},
        {"\\n", K::Escape},
        {"println", K::Function},
        {"message", K::Property, 1},
        {"trim", K::Function},
        {"return", K::Keyword},
        {"MAX_SIZE", K::Constant},
        {"10", K::Number},
        {"Box", K::Type},
        {"size", K::Parameter},
        {"Color", K::Type},
        {"Red", K::Constant}}},
      {Language::Java,
       {{"// Prints a greeting.", K::Comment},
        {"public", K::Keyword},
        {"class", K::Keyword},
        {"Greeter", K::Type},
        {"main", K::Function},
        {"String", K::Type},
        {"println", K::Function},
        {"\"Hello\"", K::String}}},
      {Language::Bash,
       {{"# Lists the files of a folder.", K::Comment},
        {"list_files", K::Function},
        {"for", K::Keyword},
        {"echo", K::Function},
        {"done", K::Keyword},
        {"\"/tmp\"", K::String}}},
      {Language::Rust,
       {{"// Adds one to a number.", K::Comment},
        {"fn", K::Keyword},
        {"add_one", K::Function},
        {"x", K::Parameter},
        {"i32", K::Type},
        {"let", K::Keyword},
        {"\"one", K::String},
        {"\\n", K::Escape},
        {"println", K::Function}}},
      {Language::Python,
       {{"# Says hello, in café style.", K::Comment},
        {"def", K::Keyword},
        {"greet", K::Function},
        {"\"\"\"Return a greeting.\"\"\"", K::String},
        {"return", K::Keyword},
        {"Greeter", K::Type},
        {"print", K::Function},
        {"\"world\"", K::String}}},
      {Language::Go,
       {{"// Package main says hello.", K::Comment},
        {"package", K::Keyword},
        {"func", K::Keyword},
        {"string", K::Type},
        {"\"hello \"", K::String},
        // The Go query lists its identifier patterns after its function
        // patterns, so for the same node the identifier's colour wins.
        {"greet", std::nullopt},
        {"Println", K::Property},
        {"\"go\"", K::String}}},
      {Language::Json,
       {{"\"name\"", K::String},
        {"\"vemi\"", K::String},
        {"1", K::Number},
        {"true", K::Constant},
        {"null", K::Constant}}},
      {Language::Yaml,
       {{"# Build settings.", K::Comment},
        {"name", K::Property},
        {"vemi", K::String},
        {"1.5", K::Number},
        {"true", K::Constant},
        {"\"ide\"", K::String}}},
      {Language::Toml,
       {{"# Package settings.", K::Comment},
        {"package", K::Type},
        {"name", K::Type},
        {"=", K::Operator},
        {"\"vemi\"", K::String},
        {"2", K::Number},
        {"true", K::Constant}}},
      {Language::Markdown,
       {{"#", K::Punctuation},
        {"Title here", K::Heading},
        {"indented code", K::Raw},
        {"```", K::Punctuation},
        {"fenced code", std::nullopt},
        {"https://example.com", K::Link}}},
      {Language::Html,
       {{"<!-- A page. -->", K::Comment},
        {"html", K::Tag, 1},
        {"lang", K::Attribute},
        {"en", K::String},
        {"body", K::Tag},
        {"Hello", std::nullopt}}},
      {Language::Css,
       {{"/* Main colours. */", K::Comment},
        {"body", K::Tag},
        {"note", K::Property},
        {"color", K::Property},
        {"ff0000", K::String},
        {"4", K::Number},
        {"px", K::Type},
        {"@media", K::Keyword},
        {"\"Inter\"", K::String}}},
      {Language::Xml,
       {{"xml", K::Keyword},
        {"version", K::Property},
        {"1.0", K::Number},
        {"<!-- A project. -->", K::Comment},
        {"project", K::Tag, 1},
        {"name", K::Property},
        {"vemi", K::String},
        {"&amp;", K::Constant}}},
  };
  ASSERT_EQ(samples.size(), Language::kCount);
  for (const Sample& sample : samples) {
    const std::string text = sample_text(sample.language);
    const std::vector<Span> spans = highlight_all(sample.language, text);
    for (const Token& token : sample.tokens) {
      EXPECT_EQ(kind_covering(spans, text, token.text, token.occurrence), token.kind)
          << Language::display_name(sample.language) << ": \"" << token.text << "\" #"
          << token.occurrence;
    }
  }
}

TEST(Highlights, SpansAreSortedWithoutOverlapsForEverySample) {
  for (const Language language : kLanguages) {
    const std::string text = sample_text(language);
    const StringText source(text);
    const std::vector<Span> spans = highlight_all(language, text);
    EXPECT_FALSE(spans.empty()) << Language::display_name(language);
    for (std::size_t i = 0; i < spans.size(); ++i) {
      EXPECT_LT(spans[i].start, spans[i].end) << Language::display_name(language);
      EXPECT_LE(spans[i].end, source.byte_to_char(text.size()));
      if (i > 0) {
        EXPECT_LE(spans[i - 1].end, spans[i].start) << Language::display_name(language);
      }
    }
  }
}

TEST(Highlights, PiecesOfTextGiveTheSameSpans) {
  // Storage split into small pieces reads the same as one string.
  for (const Language language : kLanguages) {
    const std::string text = sample_text(language);
    const StringText whole(text);
    const StringText pieces(text, 7);
    auto from_whole = Syntax::create(language, whole);
    auto from_pieces = Syntax::create(language, pieces);
    ASSERT_TRUE(from_whole && from_pieces);
    EXPECT_EQ(from_pieces->highlights(pieces, 0, 1000), from_whole->highlights(whole, 0, 1000))
        << Language::display_name(language);
  }
}

TEST(Highlights, EscapeInsideAStringSplitsIt) {
  const std::string text = "let s = \"a\\tb\";\n";
  std::vector<Span> spans = highlight_all(Language::Rust, text);
  std::erase_if(spans, [](const Span& span) { return span.start < 8 || span.end > 14; });
  EXPECT_EQ(spans,
            (std::vector<Span>{{8, 10, K::String}, {10, 12, K::Escape}, {12, 14, K::String}}));
}

TEST(Highlights, InterpolationInsideAStringStaysUncoloured) {
  // The interpolation is captured as embedded and the name in it as variable:
  // neither colours, and the string's colour resumes after them.
  const std::string text = "val s = \"a ${name} b\"\n";
  const std::vector<Span> spans = highlight_all(Language::Kotlin, text);
  EXPECT_EQ(kind_covering(spans, text, "\"a "), K::String);
  EXPECT_EQ(kind_covering(spans, text, "${"), std::nullopt);
  EXPECT_EQ(kind_covering(spans, text, "name"), std::nullopt);
  EXPECT_EQ(kind_covering(spans, text, " b\""), K::String);
}

TEST(Highlights, LineRangeClipsCapturesAndIsClamped) {
  const std::string text = "/* one\n   two\n   three */\nlet x = 1;\n";
  const StringText source(text);
  auto syntax = Syntax::create(Language::JavaScript, source);
  ASSERT_TRUE(syntax);
  // The comment starts above line 1 and ends below it: only line 1 is coloured.
  EXPECT_EQ(syntax->highlights(source, 1, 2), (std::vector<Span>{{7, 14, K::Comment}}));
  EXPECT_EQ(syntax->highlights(source, 2, 3).front(), (Span{14, 25, K::Comment}));
  // Past the end the range is clamped; an empty or inverted range gives nothing.
  EXPECT_EQ(syntax->highlights(source, 3, 100), syntax->highlights(source, 3, 5));
  EXPECT_TRUE(syntax->highlights(source, 5, 9).empty());
  EXPECT_TRUE(syntax->highlights(source, 2, 2).empty());
  EXPECT_TRUE(syntax->highlights(source, 3, 1).empty());
  EXPECT_TRUE(syntax->highlights(source, 100, 200).empty());
}

TEST(Highlights, EmptyText) {
  const StringText source("");
  auto syntax = Syntax::create(Language::Python, source);
  ASSERT_TRUE(syntax);
  EXPECT_TRUE(syntax->tree());
  EXPECT_TRUE(syntax->highlights(source, 0, 1).empty());
}

TEST(Highlights, TextPredicatesOfPublishedQueriesFilter) {
  // "#eq?" picks out require, "#match?" all-caps constants, "#any-of?" the
  // Kotlin literals.
  const std::string js = "const A_B = require(\"x\");\nconst ab = requires(\"y\");\n";
  const std::vector<Span> js_spans = highlight_all(Language::JavaScript, js);
  EXPECT_EQ(kind_covering(js_spans, js, "A_B"), K::Constant);
  EXPECT_EQ(kind_covering(js_spans, js, "require"), K::Function);
  EXPECT_EQ(kind_covering(js_spans, js, "ab"), std::nullopt);
  const std::string kt = "val x = null\nval y = nullable\n";
  const std::vector<Span> kt_spans = highlight_all(Language::Kotlin, kt);
  EXPECT_EQ(kind_covering(kt_spans, kt, "null"), K::Constant);
  EXPECT_EQ(kind_covering(kt_spans, kt, "nullable"), std::nullopt);
}

// An entry for a capture that lies inside the highlighted range.
CaptureEntry entry(std::uint64_t start, std::uint64_t end, std::uint32_t pattern, Paint paint) {
  return {start, end, pattern, paint, start, end};
}

// Captures resolved into spans, on made-up entries.
TEST(CaptureSpans, Resolution) {
  const Paint str = paint_of(K::String);
  const Paint esc = paint_of(K::Escape);
  const Paint kw = paint_of(K::Keyword);
  const Paint fn = paint_of(K::Function);
  const struct {
    const char* what;
    std::vector<CaptureEntry> entries;
    std::vector<Span> spans;
  } cases[] = {
      {"an inner capture colours over the enclosing one",
       {entry(0, 10, 0, str), entry(4, 6, 1, esc)},
       {{0, 4, K::String}, {4, 6, K::Escape}, {6, 10, K::String}}},
      {"of the same stretch the later pattern wins, in whatever order found",
       {entry(2, 5, 3, fn), entry(2, 5, 1, kw)},
       {{2, 5, K::Function}}},
      {"a capture reaching past its enclosing one is cut at its end",
       {entry(0, 5, 0, str), entry(3, 8, 1, kw)},
       {{0, 3, K::String}, {3, 5, K::Keyword}}},
      {"a plain capture hides the colour around it",
       {entry(0, 10, 0, str), entry(3, 7, 1, Paint::Plain)},
       {{0, 3, K::String}, {7, 10, K::String}}},
      {"a capture inside a plain one still colours",
       {entry(0, 12, 0, str), entry(2, 10, 1, Paint::Plain), entry(4, 6, 2, fn)},
       {{0, 2, K::String}, {4, 6, K::Function}, {10, 12, K::String}}},
      {"neighbouring stretches of one kind merge",
       {entry(0, 3, 0, kw), entry(3, 6, 1, kw), entry(6, 8, 2, fn)},
       {{0, 6, K::Keyword}, {6, 8, K::Function}}},
      {"an inner capture of the enclosing kind merges with it",
       {entry(0, 10, 0, str), entry(2, 4, 1, str)},
       {{0, 10, K::String}}},
      {"gaps stay uncoloured",
       {entry(5, 6, 0, kw), entry(8, 9, 0, kw)},
       {{5, 6, K::Keyword}, {8, 9, K::Keyword}}},
      {"captures that begin above the range keep the order of their nodes",
       {{5, 10, 1, fn, 0, 10}, {5, 10, 0, str, 2, 10}},
       {{5, 10, K::String}}},
      {"nothing to resolve", {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolve_captures(c.entries, 0), c.spans) << c.what;
  }
}

}  // namespace
}  // namespace vem::editor::syntax::ts
