#include "core/json/write.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/json/parse.h"

namespace vem::core::json {
namespace {

std::string compact(const Value& value) {
  const Result<std::string> text = write(value, {.layout = Layout::Compact});
  return text ? *text : "error: " + text.error().to_string();
}

struct NumberCase {
  Value value;
  std::string text;
};

TEST(JsonWrite, NumbersTakeTheirShortestForm) {
  const std::vector<NumberCase> cases = {
      {Value(0.3f), "0.3"},
      {Value(0.1f), "0.1"},
      {Value(1.1f), "1.1"},
      {Value(16777216.0f), "16777216.0"},
      {Value(std::numeric_limits<float>::max()), "3.4028235e+38"},
      {Value(std::numeric_limits<float>::denorm_min()), "1e-45"},
      {Value(0.3), "0.3"},
      {Value(0.1 + 0.2), "0.30000000000000004"},
      {Value(1.0), "1.0"},
      {Value(-2.5), "-2.5"},
      {Value(100.0), "100.0"},
      {Value(123456789012345.0), "123456789012345.0"},
      {Value(1e15), "1e+15"},
      {Value(1e21), "1e+21"},
      {Value(1.5e300), "1.5e+300"},
      {Value(0.001), "0.001"},
      {Value(0.0001), "0.0001"},
      {Value(0.00001), "1e-05"},
      {Value(1.25e-10), "1.25e-10"},
      {Value(std::numeric_limits<double>::max()), "1.7976931348623157e+308"},
      {Value(std::numeric_limits<double>::denorm_min()), "5e-324"},
      {Value(0.0), "0.0"},
      {Value(-0.0), "-0.0"},
      {Value(std::nan("")), "null"},
      {Value(std::numeric_limits<double>::infinity()), "null"},
      {Value(0), "0"},
      {Value(-1), "-1"},
      {Value(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {Value(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {Value(std::uint32_t{4294967295u}), "4294967295"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compact(c.value), c.text);
  }
}

TEST(JsonWrite, FloatsReadBackExactlyAndAsNlohmannLaysThemOut) {
  // Random bit patterns: the text must read back as the same double, use no more
  // characters than nlohmann-json, and almost always be exactly its text.
  std::mt19937_64 random(20240601);
  int finite = 0;
  int same = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    double number = 0;
    std::memcpy(&number, &bits, sizeof number);
    if (!std::isfinite(number)) continue;
    ++finite;
    const std::string ours = compact(Value(number));
    const std::string theirs = nlohmann::json(number).dump();
    EXPECT_EQ(std::strtod(ours.c_str(), nullptr), number) << ours;
    EXPECT_LE(ours.size(), theirs.size()) << ours << " vs " << theirs;
    same += ours == theirs ? 1 : 0;
  }
  // nlohmann's Grisu2 misses the shortest or closest digits for about one in 700.
  EXPECT_GT(same, finite * 99 / 100);
}

TEST(JsonWrite, TextMatchesNlohmannDumpForParsedDocuments) {
  // Parsed objects are held in key order, as nlohmann::json holds them, so both
  // writers must give the same bytes.
  const std::vector<std::string> documents = {
      "{}",
      "[]",
      "null",
      R"({"b": [], "a": {}, "c": [{}, [], [[]]], "d": {"z": null, "y": [true, false]}})",
      R"(["\"quote\" \\ / \b\f\n\r\t", "\u0001\u001f\u007f", "ü€𝄞", "\u2028"])",
      R"({"numbers": [0, -1, 1.5, 1e21, 1E-7, 18446744073709551615, -9223372036854775808]})",
      R"({"nested": {"deeper": {"deepest": [1, [2, [3, {"k": "v"}]]]}}})",
      R"({"key with \"quotes\"": 1, "ключ": 2, "": 3})",
  };
  for (const auto& text : documents) {
    const Result<Value> ours = parse(text);
    ASSERT_TRUE(ours.has_value()) << text;
    const auto theirs = nlohmann::json::parse(text);
    EXPECT_EQ(*write(*ours), theirs.dump(2)) << text;
    EXPECT_EQ(*write(*ours, {.layout = Layout::Compact}), theirs.dump()) << text;
  }
}

TEST(JsonWrite, BuiltObjectsKeepTheirOrder) {
  Object inner;
  inner.add("z", 1);
  inner.add("a", Array{});
  Object top;
  top.add("version", 1);
  top.add("name", "x");
  top.add("empty", Object{});
  top.add("inner", inner);
  top.add("list", Array{Value(true), Value()});
  EXPECT_EQ(*write(Value(top)),
            "{\n"
            "  \"version\": 1,\n"
            "  \"name\": \"x\",\n"
            "  \"empty\": {},\n"
            "  \"inner\": {\n"
            "    \"z\": 1,\n"
            "    \"a\": []\n"
            "  },\n"
            "  \"list\": [\n"
            "    true,\n"
            "    null\n"
            "  ]\n"
            "}");
  EXPECT_EQ(*write(Value(top), {.final_newline = true}), *write(Value(top)) + "\n");
  EXPECT_EQ(*write(Value(top), {.layout = Layout::Compact}),
            R"({"version":1,"name":"x","empty":{},"inner":{"z":1,"a":[]},"list":[true,null]})");
  EXPECT_EQ(*write(Value(top), {.layout = Layout::Compact, .final_newline = true}),
            *write(Value(top), {.layout = Layout::Compact}) + "\n");
}

struct BadTextCase {
  Value value;
  std::string error;
};

TEST(JsonWrite, TextThatIsNotUtf8IsAnErrorValue) {
  Object with_bad_key;
  with_bad_key.add("ok\xC3", 1);
  Object nested;
  nested.add("names", Array{Value("fine"), Value("bad\xFF")});
  Object top;
  top.add("section", nested);
  const std::vector<BadTextCase> cases = {
      {Value("\xFF"), "invalid UTF-8 byte at index 0: 0xFF"},
      {Value("ab\xC0\xAF"), "invalid UTF-8 byte at index 2: 0xC0"},        // overlong
      {Value("\xED\xA0\x80"), "invalid UTF-8 byte at index 0: 0xED"},      // surrogate
      {Value("\xF4\x90\x80\x80"), "invalid UTF-8 byte at index 0: 0xF4"},  // above U+10FFFF
      {Value("x\xE2\x82"), "invalid UTF-8 byte at index 1: 0xE2"},         // cut short
      {Value(with_bad_key), "key has invalid UTF-8 byte at index 2: 0xC3"},
      {Value(top), "section.names[1]: invalid UTF-8 byte at index 3: 0xFF"},
  };
  for (const auto& c : cases) {
    const Result<std::string> text = write(c.value);
    ASSERT_FALSE(text.has_value()) << c.error;
    EXPECT_EQ(text.error().to_string(), c.error);
  }
}

}  // namespace
}  // namespace vem::core::json
