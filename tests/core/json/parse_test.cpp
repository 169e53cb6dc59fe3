#include "core/json/parse.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vem::core::json {
namespace {

std::string nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

struct DocumentCase {
  std::string name;
  std::string text;
  bool valid;
};

TEST(JsonParse, AcceptsStrictJsonOnly) {
  const std::vector<DocumentCase> cases = {
      {"empty object", "{}", true},
      {"white space around", " \t\r\n{\"a\": [1, 2.5, \"x\", null, true]}\n ", true},
      {"top-level array", "[]", true},
      {"top-level scalar", "\"text\"", true},
      {"same key twice", R"({"a": 1, "a": 2})", true},
      {"empty text", "", false},
      {"white space only", "  \n", false},
      {"byte-order mark", "\xEF\xBB\xBF{}", false},
      {"second value", "{} {}", false},
      {"trailing garbage", "{}x", false},
      {"trailing comma in object", R"({"a": 1,})", false},
      {"trailing comma in array", "[1, 2,]", false},
      {"line comment", "// note\n{}", false},
      {"block comment after value", "{} /* note */", false},
      {"single quotes", "{'a': 1}", false},
      {"bare word", "{a: 1}", false},
      {"leading zero", "[01]", false},
      {"NaN literal", "[NaN]", false},
      {"number beyond double", "[1e400]", false},
      {"unclosed object", "{", false},
      {"invalid UTF-8 in string", "[\"a\xFF\"]", false},
      {"overlong UTF-8 in string", "[\"\xC0\xAF\"]", false},
      {"UTF-16 surrogate escape alone", R"(["\ud800"])", false},
      {"raw control character in string", "[\"a\tb\"]", false},
      {"NUL after value", std::string("{}\0", 3), false},
      {"NUL and garbage after value", std::string("{}\0garbage", 10), false},
      {"NUL in string", std::string("[\"a\0\"]", 6), false},
      {"nesting at the limit", nested(kMaxDepth), true},
      {"nesting beyond the limit", nested(kMaxDepth + 1), false},
      {"very deep nesting", std::string(100000, '['), false},
  };
  for (const auto& c : cases) {
    const Result<Value> result = parse(c.text);
    EXPECT_EQ(result.has_value(), c.valid) << c.name;
    if (!result) {
      const std::string message = result.error().to_string();
      EXPECT_FALSE(message.empty()) << c.name;
      EXPECT_EQ(message.find("json.exception"), std::string::npos) << c.name << ": " << message;
    }
  }
}

TEST(JsonParse, ErrorTextsSayWhatAndWhere) {
  EXPECT_EQ(parse("\xEF\xBB\xBF{}").error().to_string(), "byte-order mark before the JSON value");
  EXPECT_NE(parse("{\n  \"a\": 1,\n}").error().to_string().find("line 3"), std::string::npos);
  EXPECT_NE(parse(nested(kMaxDepth + 1)).error().to_string().find("nested deeper than 128"),
            std::string::npos);
}

TEST(JsonParse, RepeatedKeyKeepsLaterValueAndIsRemembered) {
  const Result<Value> document = parse(R"({"b": 1, "a": {"x": 1, "x": 2}, "b": 3, "c": 4})");
  ASSERT_TRUE(document.has_value());
  const Object& top = *document->if_object();
  EXPECT_TRUE(top.repeated("b"));
  EXPECT_FALSE(top.repeated("a"));
  EXPECT_EQ(*top.find("b"), Value(3));
  const Object& inner = *top.find("a")->if_object();
  EXPECT_TRUE(inner.repeated("x"));
  EXPECT_EQ(*inner.find("x"), Value(2));
  EXPECT_EQ(inner.size(), 1u);
  // Members are held in byte order of their keys, one per key.
  std::vector<std::string> keys;
  for (const Member& member : top)
    keys.push_back(member.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(JsonParse, NumbersKeepTheirKind) {
  const Result<Value> document =
      parse(R"([0, -0, 14, 14.0, 1e2, -1, 18446744073709551615, 18446744073709551616,
                -9223372036854775808])");
  ASSERT_TRUE(document.has_value());
  const Array& numbers = *document->if_array();
  EXPECT_EQ(numbers[0].if_uint64(), 0u);
  EXPECT_EQ(numbers[1].if_uint64(), 0u);
  EXPECT_EQ(numbers[2].if_uint64(), 14u);
  EXPECT_EQ(numbers[3].kind(), Kind::Float);
  EXPECT_EQ(numbers[4].kind(), Kind::Float);
  EXPECT_EQ(numbers[5].if_int64(), -1);
  EXPECT_EQ(numbers[6].if_uint64(), 18446744073709551615u);
  EXPECT_EQ(numbers[7].kind(), Kind::Float);  // beyond 64 bits
  EXPECT_EQ(numbers[8].if_int64(), INT64_MIN);
}

}  // namespace
}  // namespace vem::core::json
