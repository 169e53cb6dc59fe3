// The event reader of ripgrep's JSON accepts exactly what the project's
// strict JSON parser accepts, and unescapes texts the same way.

#include "core/search/json_events.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/parse.h"

namespace vem::core::search {
namespace {

// Writes the events back as compact JSON, to compare with the parsed tree.
class Echo : public JsonEvents {
 public:
  std::string out;
  bool null() override { return put("null"); }
  bool boolean(bool value) override { return put(value ? "true" : "false"); }
  bool number_unsigned(std::uint64_t value) override { return put(std::to_string(value)); }
  bool number_other() override { return put("#"); }
  bool string(std::string_view text) override { return put("\"" + std::string(text) + "\""); }
  bool key(std::string_view text) override {
    comma();
    out += "\"" + std::string(text) + "\":";
    fresh_ = true;
    return true;
  }
  bool start_object() override { return open("{"); }
  bool end_object() override { return close("}"); }
  bool start_array() override { return open("["); }
  bool end_array() override { return close("]"); }

 private:
  void comma() {
    if (!fresh_) out += ',';
  }
  bool put(const std::string& text) {
    comma();
    out += text;
    fresh_ = false;
    return true;
  }
  bool open(const char* bracket) {
    comma();
    out += bracket;
    fresh_ = true;
    return true;
  }
  bool close(const char* bracket) {
    out += bracket;
    fresh_ = false;
    return true;
  }
  bool fresh_ = true;
};

TEST(JsonEvents, AcceptsWhatTheStrictParserAccepts) {
  const std::vector<std::string> texts = {
      "{}",
      "[]",
      " {\"a\":[1,-2,3.5e3,true,false,null,\"x\"]}\r\n",
      "\"s\"",
      "0",
      "-0",
      "1E5",
      "18446744073709551615",
      "18446744073709551616",
      R"("\u00e9\ud83d\ude00\"\\\/\b\f\n\r\t")",
      "{",
      "{\"a\"}",
      "{\"a\":1,}",
      "[1,]",
      "01",
      "1.",
      ".5",
      "+1",
      "-",
      R"("\x")",
      R"("\ud800")",
      R"("\udc00")",
      R"("\ud800\u0041")",
      "\"a\tb\"",
      "nul",
      "truex",
      "{} x",
      "\"\xff\"",
      "\"\xed\xa0\x80\"",
      "\"\xef\xbf\xbd\"",
      "\"caf\xc3\xa9 \xe2\x82\"",
      "\"\xf0\x9f\x98\x80 and more than eight bytes \xc3\xa9\"",
      "\xc3\xa9",
      "[1,\xc3\xa9]",
      "",
      "  ",
      "[1 2]",
      "{\"a\" 1}",
      std::string(128, '[') + std::string(128, ']'),
      std::string(129, '[') + std::string(129, ']'),
  };
  for (const std::string& text : texts) {
    Echo echo;
    EXPECT_EQ(read_json_events(text, echo), json::parse(text).has_value()) << text;
  }
}

TEST(JsonEvents, Events) {
  Echo echo;
  ASSERT_TRUE(read_json_events(
      R"( {"a" : [1, -2, 2.5, true, null, "x\u00e9\n"], "b": {"c": {}}, "d": []} )", echo));
  EXPECT_EQ(echo.out, "{\"a\":[1,#,#,true,null,\"x\xC3\xA9\n\"],\"b\":{\"c\":{}},\"d\":[]}");
}

}  // namespace
}  // namespace vem::core::search
