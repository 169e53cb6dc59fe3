#include "core/lsp/semantic_tokens.h"

#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "core/support/json_text.h"

namespace vem::core::lsp::semantic {
namespace {

using fixtures::parsed;

std::string error_of(std::string_view result) {
  const auto read = answer(parsed(result));
  return read ? "" : read.error().to_string();
}

Provider legend(std::size_t types, std::size_t modifiers) {
  Provider provider;
  provider.token_types.assign(types, "t");
  provider.token_modifiers.assign(modifiers, "m");
  provider.full = true;
  return provider;
}

TEST(SemanticTokens, Answers) {
  EXPECT_TRUE(std::holds_alternative<answer_kind::Nothing>(*answer(parsed("null"))));
  EXPECT_EQ(error_of("{}"), "malformed semantic tokens: neither data nor edits");
  EXPECT_EQ(error_of("[]"), "malformed semantic tokens: neither data nor edits");
  EXPECT_EQ(error_of(R"({"data":null})"), "malformed semantic tokens: data is not an array");
  EXPECT_EQ(error_of(R"({"data":[1,2,3,4,5,6,7]})"),
            "malformed semantic tokens: 7 numbers are not whole tokens");
  EXPECT_EQ(error_of(R"({"data":[-1]})"), "malformed semantic tokens: -1 is not a u32");
  EXPECT_EQ(error_of(R"({"data":[4294967296]})"),
            "malformed semantic tokens: 4294967296 is not a u32");
  EXPECT_EQ(error_of(R"({"data":[2.0]})"), "malformed semantic tokens: 2.0 is not a u32");
  const auto full = answer(parsed(R"({"data":[0,0,1,0,4294967295],"resultId":5})"));
  ASSERT_TRUE(full);
  EXPECT_FALSE(std::get<answer_kind::Full>(*full).result_id);
  EXPECT_EQ(error_of(R"({"edits":[{"start":-1,"deleteCount":0}]})"),
            "malformed semantic tokens: an edit without start");
  EXPECT_EQ(error_of(R"({"edits":[{"start":1}]})"),
            "malformed semantic tokens: an edit without deleteCount");
  const auto delta =
      answer(parsed(R"({"resultId":"2","edits":[{"start":1,"deleteCount":2,"data":null}]})"));
  ASSERT_TRUE(delta);
  EXPECT_EQ(std::get<answer_kind::Delta>(*delta).result_id, "2");
  EXPECT_EQ(std::get<answer_kind::Delta>(*delta).edits, (std::vector<DeltaEdit>{{1, 2, {}}}));
}

TEST(SemanticTokens, Deltas) {
  const std::vector<std::uint32_t> previous = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(*apply_delta(previous, {}), previous);
  EXPECT_EQ(*apply_delta(previous, {{10, 0, {1, 1, 1, 1, 1}}, {0, 5, {}}}),
            (std::vector<std::uint32_t>{5, 6, 7, 8, 9, 1, 1, 1, 1, 1}));
  EXPECT_EQ(*apply_delta(previous, {{5, 0, {1, 1}}, {5, 0, {2, 2, 2}}}),
            (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 1, 1, 2, 2, 2, 5, 6, 7, 8, 9}));
  EXPECT_EQ(apply_delta(previous, {{5, 1, {}}, {5, 0, {}}}).error().to_string(),
            "a semantic-token delta does not fit: edits overlap");
  EXPECT_EQ(apply_delta(previous, {{6, 5, {}}}).error().to_string(),
            "a semantic-token delta does not fit: an edit up to 11 of 10 numbers");
  EXPECT_EQ(apply_delta(previous, {{1, UINT64_MAX, {}}}).error().to_string(),
            "a semantic-token delta does not fit: an edit past any length");
  EXPECT_EQ(apply_delta(previous, {{0, 1, {}}}).error().to_string(),
            "a semantic-token delta does not fit: 9 numbers are not whole tokens");
}

TEST(SemanticTokens, Decode) {
  const std::vector<std::uint32_t> data = {0, 5, 3, 0, 0, 1, 2, 4, 1, 3};
  EXPECT_EQ(*decode(data, legend(2, 2)), (std::vector<Token>{{0, 5, 3, 0, 0}, {1, 2, 4, 1, 3}}));
  EXPECT_EQ((*decode(data, legend(2, 1)))[1].modifiers, 1u);
  EXPECT_EQ((*decode({0, 0, 1, 0, 0xFFFFFFFF}, legend(1, 32)))[0].modifiers, 0xFFFFFFFFu);
  EXPECT_EQ(*decode({0, 4, 1, 0, 0, 0, 3, 1, 0, 0}, legend(1, 0)),
            (std::vector<Token>{{0, 4, 1, 0, 0}, {0, 7, 1, 0, 0}}));
  EXPECT_EQ(decode(data, legend(1, 0)).error().to_string(),
            "malformed semantic tokens: type 1 is not in the legend of 1");
  EXPECT_EQ(decode({1, 2}, legend(1, 0)).error().to_string(),
            "malformed semantic tokens: not whole tokens");
  EXPECT_EQ(decode({0xFFFFFFFF, 0, 1, 0, 0, 1, 0, 1, 0, 0}, legend(1, 0)).error().to_string(),
            "malformed semantic tokens: a line past u32");
  EXPECT_EQ(decode({0, 0xFFFFFFFF, 1, 0, 0, 0, 1, 1, 0, 0}, legend(1, 0)).error().to_string(),
            "malformed semantic tokens: a column past u32");
  EXPECT_EQ(TokenError(TokenError::TooMany{1000001}).to_string(),
            "1000001 semantic tokens is more than 1000000");
}

}  // namespace
}  // namespace vem::core::lsp::semantic
