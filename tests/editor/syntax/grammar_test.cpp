// Every grammar against the tree-sitter core it is linked with, and every
// highlight query against its grammar.

#include "editor/syntax/ts/grammar.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>
#include <tree_sitter/api.h>

#include "editor/syntax/language.h"
#include "editor/syntax/ts/grammar_sources.h"
#include "editor/syntax/ts/paint.h"

namespace vem::editor::syntax::ts {
namespace {

TEST(Grammar, EveryGrammarHasAnAbiVersionTheCoreReads) {
  for (const Language language : kLanguages) {
    const TSLanguage* handle = grammar_language(language);
    ASSERT_NE(handle, nullptr) << Language::display_name(language);
    const std::uint32_t version = ts_language_abi_version(handle);
    EXPECT_GE(version, static_cast<std::uint32_t>(TREE_SITTER_MIN_COMPATIBLE_LANGUAGE_VERSION))
        << Language::display_name(language);
    EXPECT_LE(version, static_cast<std::uint32_t>(TREE_SITTER_LANGUAGE_VERSION))
        << Language::display_name(language);
    TSParser* parser = ts_parser_new();
    EXPECT_TRUE(ts_parser_set_language(parser, handle)) << Language::display_name(language);
    ts_parser_delete(parser);
  }
}

TEST(Grammar, EveryHighlightQueryCompilesAgainstItsGrammar) {
  for (const Language language : kLanguages) {
    const std::string source = highlight_query_source(language);
    ASSERT_FALSE(source.empty()) << Language::display_name(language);
    std::uint32_t offset = 0;
    TSQueryError error = TSQueryErrorNone;
    TSQuery* query = ts_query_new(grammar_language(language), source.data(),
                                  static_cast<std::uint32_t>(source.size()), &offset, &error);
    EXPECT_NE(query, nullptr) << Language::display_name(language) << ": error type " << error
                              << " at offset " << offset << " near \"" << source.substr(offset, 60)
                              << "\"";
    if (query) ts_query_delete(query);
  }
}

TEST(Grammar, EveryLanguageBuildsWithItsTextPredicates) {
  // This also compiles every "#match?" expression of the queries with RE2.
  for (const Language language : kLanguages) {
    const auto built = grammar::build(language);
    ASSERT_TRUE(built) << built.error().to_string();
    const Grammar& grammar = **built;
    EXPECT_EQ(grammar.paints().size(), ts_query_capture_count(grammar.query()));
  }
}

TEST(Grammar, TheCacheBuildsEachLanguageOnce) {
  const auto first = grammar::get(Language::Rust);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(grammar::get(Language::Rust), first);
  EXPECT_NE(grammar::get(Language::Go), first);
}

TEST(Grammar, CaptureNamesMapToPaints) {
  const struct {
    const char* name;
    Paint paint;
  } cases[] = {
      {"comment", paint_of(HighlightKind::Comment)},
      {"keyword.function", paint_of(HighlightKind::Keyword)},
      {"punctuation.bracket", paint_of(HighlightKind::Punctuation)},
      {"constant.builtin", paint_of(HighlightKind::Constant)},
      {"function.method.call", paint_of(HighlightKind::Function)},
      {"variable.other.member", Paint::Plain},
      {"variable.builtin", paint_of(HighlightKind::Keyword)},
      {"variable.parameter", paint_of(HighlightKind::Parameter)},
      {"variable.member", paint_of(HighlightKind::Property)},
      {"variable", Paint::Plain},
      {"none", Paint::Plain},
      {"embedded", Paint::Plain},
      {"text.title", paint_of(HighlightKind::Heading)},
      {"markup.raw.block", paint_of(HighlightKind::Raw)},
      {"string.special.key", paint_of(HighlightKind::String)},
      {"spell", Paint::Unknown},
      {"error", Paint::Unknown},
      {"text", Paint::Unknown},
      {"Keyword", Paint::Unknown},
      {"", Paint::Unknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(paint_for_capture(c.name), c.paint) << c.name;
  }
}

}  // namespace
}  // namespace vem::editor::syntax::ts
