// Parsing and highlighting a document's rope in place gives what parsing the
// same text held in one string gives, wherever the rope's chunks are cut.

#include "editor/syntax/rope_source.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tree_sitter/api.h>

#include "editor/document/document.h"
#include "editor/support/syntax_samples.h"
#include "editor/support/text_model.h"
#include "editor/syntax/string_text.h"
#include "editor/syntax/ts/parse_job.h"
#include "editor/syntax/ts/syntax.h"

namespace vem::editor::syntax {
namespace {

using ts::Syntax;

bool starts_char(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// A rope of the text whose chunks are cut wherever its edits left them: the
// text is split at random char boundaries and the pieces are inserted in a
// random order, each at its final place.
text::Rope scattered_rope(const std::string& text, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.size(), at + 1 + rng() % 700);
    while (end < text.size() && !starts_char(text[end]))
      ++end;
    pieces.push_back(text.substr(at, end - at));
    at = end;
  }
  std::vector<std::size_t> order(pieces.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::shuffle(order.begin(), order.end(), rng);
  std::vector<bool> placed(pieces.size(), false);
  text::Rope rope;
  for (const std::size_t i : order) {
    std::size_t chars_before = 0;
    for (std::size_t j = 0; j < i; ++j) {
      if (placed[j])
        chars_before += static_cast<std::size_t>(
            std::count_if(pieces[j].begin(), pieces[j].end(), starts_char));
    }
    rope.insert(chars_before, pieces[i]);
    placed[i] = true;
  }
  return rope;
}

// A script full of multi-byte chars in strings, comments and names, long
// enough to fill many chunks.
std::string multibyte_script() {
  std::string text;
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    text += "const s\xC3\xA9" + n + " = \"\xE2\x82\xAC" + n +
            " \xF0\x9F\x98\x80\\n\"; // \xE4\xB8\xAD " + n + " (\xC3\xB1)\n";
    if (i % 7 == 0) text += "function f" + n + "(a, b) { return [a, `\xF0\x9F\x91\xA8${b}`]; }\n";
  }
  return text;
}

std::string tree_text(const Syntax& syntax) {
  if (!syntax.tree()) return "(no tree)";
  char* raw = ts_node_string(ts_tree_root_node(syntax.tree()->get()));
  std::string out(raw);
  std::free(raw);
  return out;
}

struct Sample {
  std::string name;
  Language language;
  std::string text;
};

std::vector<Sample> samples() {
  std::vector<Sample> out;
  for (const Language language : kLanguages) {
    out.push_back(
        {std::string(Language::display_name(language)), language, fixtures::sample_text(language)});
  }
  out.push_back({"multi-byte script", Language::JavaScript, multibyte_script()});
  out.push_back({"random text", Language::Python, text::random_text(7, 6000)});
  return out;
}

TEST(RopeSource, AnswersLikeAStringOfTheSameText) {
  const std::string text = multibyte_script() + text::random_text(3, 3000);
  const text::Rope rope = scattered_rope(text, 1);
  const RopeSource source(rope);
  const StringText string(text);
  ASSERT_EQ(rope.to_string(), text);
  ASSERT_EQ(source.byte_length(), string.byte_length());
  ASSERT_EQ(source.len_lines(), string.len_lines());
  for (std::size_t line = 0; line <= string.len_lines() + 1; ++line)
    ASSERT_EQ(source.line_to_byte(line), string.line_to_byte(line)) << line;
  std::size_t chars = 0;
  for (std::size_t byte = 0; byte <= text.size(); ++byte) {
    ASSERT_EQ(source.byte_to_char(byte), string.byte_to_char(byte)) << byte;
    if (byte < text.size() && starts_char(text[byte])) {
      ASSERT_EQ(source.char_to_byte(chars), byte);
      ASSERT_EQ(string.char_to_byte(chars), byte);
      ++chars;
    }
  }
  EXPECT_EQ(source.char_to_byte(chars + 5), text.size());
  EXPECT_EQ(string.char_to_byte(chars + 5), text.size());
}

TEST(RopeSource, ChunksCoverTheTextAndSplitBetweenChars) {
  const std::string text = multibyte_script();
  const RopeSource source(scattered_rope(text, 2));
  std::string joined;
  std::size_t chunks = 0;
  bool cut_next_to_multibyte = false;
  for (std::size_t at = 0; at < source.byte_length(); ++chunks) {
    const core::unicode::TextChunk chunk = source.chunk_at(at);
    ASSERT_EQ(chunk.start, at);
    ASSERT_FALSE(chunk.text.empty());
    ASSERT_TRUE(starts_char(chunk.text.front()));
    if (at > 0 && (static_cast<unsigned char>(text[at]) >= 0x80 ||
                   static_cast<unsigned char>(text[at - 1]) >= 0x80)) {
      cut_next_to_multibyte = true;
    }
    joined += chunk.text;
    EXPECT_EQ(source.rest_of_chunk(at), chunk.text);
    at += chunk.text.size();
  }
  EXPECT_EQ(joined, text);
  EXPECT_GT(chunks, 10u);
  EXPECT_TRUE(cut_next_to_multibyte);
  for (std::size_t at = 0; at < text.size(); at += 97) {
    const core::unicode::TextChunk chunk = source.chunk_at(at);
    EXPECT_LE(chunk.start, at);
    EXPECT_LT(at, chunk.start + chunk.text.size());
  }
  EXPECT_TRUE(source.rest_of_chunk(text.size()).empty());
  EXPECT_EQ(RopeSource(text::Rope()).byte_length(), 0u);
}

TEST(RopeSource, ParsesAndHighlightsLikeAString) {
  for (const Sample& sample : samples()) {
    SCOPED_TRACE(sample.name);
    const StringText string(sample.text);
    const auto expected = Syntax::create(sample.language, string);
    ASSERT_TRUE(expected);
    const std::size_t lines = string.len_lines();
    for (const unsigned seed : {0u, 1u, 2u}) {
      // Seed 0 is the rope as loading a file builds it.
      const RopeSource source(seed == 0 ? text::Rope(sample.text)
                                        : scattered_rope(sample.text, seed));
      const auto syntax = Syntax::create(sample.language, source);
      ASSERT_TRUE(syntax);
      EXPECT_EQ(tree_text(*syntax), tree_text(*expected));
      EXPECT_EQ(syntax->highlights(source, 0, lines), expected->highlights(string, 0, lines));
      EXPECT_EQ(syntax->highlights(source, lines / 3, lines / 2),
                expected->highlights(string, lines / 3, lines / 2));
    }
  }
}

// The document's own change records drive the incremental reparse of its
// rope, and a worker can parse a snapshot of the rope while the document
// changes on.
TEST(RopeSource, FollowsADocumentsEdits) {
  document::Document doc = document::Document::from_disk(multibyte_script());
  auto syntax = Syntax::create(Language::JavaScript, RopeSource(doc.text));
  ASSERT_TRUE(syntax);
  std::mt19937 rng(5);
  const std::vector<std::string> insertions = {"\xC3\xA9",           "\n", "\"\xF0\x9F\x98\x80(",
                                               "/* \xE4\xB8\xAD */", "})", ""};
  for (int step = 0; step < 60; ++step) {
    const std::size_t len = doc.len_chars();
    const std::size_t start = rng() % (len + 1);
    const std::size_t end = std::min(len, start + rng() % 4);
    doc.replace({{insertions[rng() % insertions.size()], start, end}}, history::EditKind::Other);
    syntax->update(doc.text_edits, RopeSource(doc.text));
    doc.text_edits.clear();
    doc.char_edits.clear();
  }
  const std::string text = doc.text.to_string();
  const StringText string(text);
  const auto fresh = Syntax::create(Language::JavaScript, string);
  ASSERT_TRUE(fresh);
  const RopeSource source(doc.text);
  EXPECT_EQ(syntax->highlights(source, 0, source.len_lines()),
            fresh->highlights(string, 0, string.len_lines()));

  ts::ParseJob job{.grammar = syntax->grammar(),
                   .tree = std::nullopt,
                   .text = std::make_unique<RopeSource>(doc.text),
                   .cancel = nullptr,
                   .limits = {}};
  doc.replace({{"// later\n", 0, 0}}, history::EditKind::Other);
  const std::optional<ts::Tree> tree = ts::ParseJob::run(std::move(job));
  ASSERT_TRUE(tree);
  char* raw = ts_node_string(ts_tree_root_node(tree->get()));
  EXPECT_EQ(std::string(raw), tree_text(*fresh));
  std::free(raw);
}

}  // namespace
}  // namespace vem::editor::syntax
