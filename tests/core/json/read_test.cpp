#include "core/json/read.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vem::core::json {
namespace {

enum class Mode : std::uint8_t { Time, DateTime, Hidden };
constexpr EnumName<Mode> kModeNames[] = {
    {Mode::Time, "time"}, {Mode::DateTime, "datetime"}, {Mode::Hidden, "hidden"}};

Status read_json(const Node& node, Mode& out) {
  return read_enum(node, out, kModeNames);
}

struct Inner {
  std::uint32_t count = 7;
  std::string label = "inner";
};

Status read_json(const Node& node, Inner& out) {
  Record record(node, "Inner");
  record.field("count", out.count).field("label", out.label);
  return record.finish();
}

struct Item {
  std::string path;
  std::uint32_t line = 0;
  std::optional<std::string> note;
};

Status read_json(const Node& node, Item& out) {
  Record record(node, "Item");
  record.required("path", out.path).required("line", out.line).field("note", out.note);
  return record.finish();
}

struct Probe {
  std::uint32_t u32 = 1;
  std::uint16_t port = 2;
  std::int64_t i64 = 3;
  std::uint64_t u64 = 4;
  bool flag = true;
  std::string text = "default";
  double real = 0.5;
  float ratio = 0.25f;
  std::optional<std::string> maybe;
  std::vector<std::string> list = {"a", "b"};
  std::map<std::string, std::uint32_t> map;
  Mode mode = Mode::Time;
  Inner inner;
  std::vector<Item> items;
  Value any;
  OtherKeys others;
};

Status read_json(const Node& node, Probe& out) {
  Record record(node, "Probe");
  record.field("u32", out.u32)
      .field("port", out.port)
      .field("i64", out.i64)
      .field("u64", out.u64)
      .field("flag", out.flag)
      .field("text", out.text)
      .field("real", out.real)
      .field("ratio", out.ratio)
      .field("maybe", out.maybe)
      .field("list", out.list)
      .field("map", out.map)
      .field("mode", out.mode)
      .field("inner", out.inner)
      .field("items", out.items)
      .field("any", out.any)
      .others(out.others);
  return record.finish();
}

struct ReadCase {
  std::string text;
  std::string error;  // empty: the read succeeds and `check` holds
  std::function<bool(const Probe&)> check = nullptr;
};

TEST(JsonRead, LenientByKeyStrictByValue) {
  const std::vector<ReadCase> cases = {
      // Missing keys keep their defaults, nested records their own.
      {"{}", "",
       [](const Probe& p) {
         return p.u32 == 1 && p.text == "default" && p.inner.count == 7 &&
                p.list == std::vector<std::string>{"a", "b"} && p.others.empty();
       }},
      {R"({"inner": {"label": "x"}})", "",
       [](const Probe& p) { return p.inner.count == 7 && p.inner.label == "x"; }},
      // Unsigned integers.
      {R"({"u32": 4294967295})", "", [](const Probe& p) { return p.u32 == 4294967295u; }},
      {R"({"u32": 14.0})",
       "u32: invalid type: floating point `14.0`, expected an unsigned 32-bit integer"},
      {R"({"u32": 1e2})", "u32: invalid type: floating point `100.0`"},
      {R"({"u32": -1})", "u32: invalid value: integer `-1`, expected an unsigned 32-bit integer"},
      {R"({"u32": 4294967296})", "u32: invalid value: integer `4294967296`"},
      {R"({"u32": "14"})", "u32: invalid type: string \"14\", expected an unsigned 32-bit integer"},
      {R"({"u32": null})", "u32: invalid type: null, expected an unsigned 32-bit integer"},
      {R"({"u32": true})", "u32: invalid type: boolean `true`"},
      {R"({"port": 65535})", "", [](const Probe& p) { return p.port == 65535; }},
      {R"({"port": 70000})",
       "port: invalid value: integer `70000`, expected an unsigned 16-bit integer"},
      {R"({"u64": 18446744073709551615})", "", [](const Probe& p) { return p.u64 == UINT64_MAX; }},
      {R"({"u64": 18446744073709551616})",
       "u64: invalid type: floating point `1.8446744073709552e+19`"},
      // Signed integers.
      {R"({"i64": -9223372036854775808})", "", [](const Probe& p) { return p.i64 == INT64_MIN; }},
      {R"({"i64": 9223372036854775808})",
       "i64: invalid value: integer `9223372036854775808`, expected a signed 64-bit integer"},
      // Flags and texts.
      {R"({"flag": false})", "", [](const Probe& p) { return !p.flag; }},
      {R"({"flag": 0})", "flag: invalid type: integer `0`, expected a boolean"},
      {R"({"text": "ü\n"})", "", [](const Probe& p) { return p.text == "ü\n"; }},
      {R"({"text": null})", "text: invalid type: null, expected a string"},
      {R"({"text": 5})", "text: invalid type: integer `5`, expected a string"},
      // Floating point: integers are numbers too; texts are not.
      {R"({"real": 3})", "", [](const Probe& p) { return p.real == 3.0; }},
      {R"({"real": -2.5e-3})", "", [](const Probe& p) { return p.real == -2.5e-3; }},
      {R"({"real": "1.5"})", "real: invalid type: string \"1.5\", expected a number"},
      {R"({"ratio": 0.3})", "", [](const Probe& p) { return p.ratio == 0.3f; }},
      {R"({"ratio": 1e300})",
       "ratio: invalid value: floating point `1e+300`, expected a 32-bit float"},
      // Optional values: null and absence are none.
      {R"({"maybe": null})", "", [](const Probe& p) { return !p.maybe; }},
      {R"({"maybe": "x"})", "", [](const Probe& p) { return p.maybe == "x"; }},
      {R"({"maybe": 1})", "maybe: invalid type: integer `1`, expected a string"},
      // Lists replace the default whole.
      {R"({"list": []})", "", [](const Probe& p) { return p.list.empty(); }},
      {R"({"list": ["x", 1]})", "list[1]: invalid type: integer `1`, expected a string"},
      {R"({"list": "x"})", "list: invalid type: string \"x\", expected an array"},
      {R"({"list": null})", "list: invalid type: null, expected an array"},
      // Data-keyed maps: a key given twice keeps its later value.
      {R"({"map": {"b": 2, "a": 1, "b": 3}})", "",
       [](const Probe& p) {
         return p.map == std::map<std::string, std::uint32_t>{{"a", 1}, {"b", 3}};
       }},
      {R"({"map": {"a": -1}})", "map.a: invalid value: integer `-1`"},
      // Enumerations by name only.
      {R"({"mode": "hidden"})", "", [](const Probe& p) { return p.mode == Mode::Hidden; }},
      {R"({"mode": "Hidden"})",
       "mode: unknown variant `Hidden`, expected one of `time`, `datetime`, `hidden`"},
      {R"({"mode": 2})", "mode: invalid type: integer `2`, expected one of `time`"},
      // Nested records and arrays of records.
      {R"({"inner": []})", "inner: invalid type: array, expected struct Inner"},
      {R"({"inner": null})", "inner: invalid type: null, expected struct Inner"},
      {R"({"inner": {"count": 1.5}})", "inner.count: invalid type: floating point `1.5`"},
      {R"({"items": [{"path": "a", "line": 1}, {"path": "b"}]})", "items[1]: missing field `line`"},
      {R"({"items": [{"path": "a", "line": 1, "note": null, "extra": {}}]})", "",
       [](const Probe& p) {
         return p.items.size() == 1 && p.items[0].path == "a" && !p.items[0].note;
       }},
      // A field given twice is refused, in the record and in nested records.
      {R"({"u32": 1, "u32": 1})", "duplicate field `u32`"},
      {R"({"inner": {"count": 1, "label": "a", "count": 2}})", "inner: duplicate field `count`"},
      // Unknown keys are skipped (or kept); a repeated unknown key keeps its later value.
      {R"({"zeta": 1, "alpha": {"b": 1, "a": [null]}, "zeta": 2, "u32": 5})", "",
       [](const Probe& p) {
         return p.u32 == 5 && p.others.size() == 2 && p.others.at("zeta") == Value(2) &&
                p.others.at("alpha").if_object()->find("a") != nullptr;
       }},
      // Any JSON where a field takes any value.
      {R"({"any": {"k": [1, "x"]}})", "",
       [](const Probe& p) { return p.any.if_object() && p.any.if_object()->size() == 1; }},
      // The top level must be the record.
      {"[]", "invalid type: array, expected struct Probe"},
      {"null", "invalid type: null, expected struct Probe"},
      {"{\"u32\": 1", "parse error"},
  };
  for (const auto& c : cases) {
    const Result<Probe> result = read<Probe>(c.text);
    if (c.error.empty()) {
      ASSERT_TRUE(result.has_value()) << c.text << " -> " << result.error().to_string();
      EXPECT_TRUE(c.check(*result)) << c.text;
    } else {
      ASSERT_FALSE(result.has_value()) << c.text;
      EXPECT_NE(result.error().to_string().find(c.error), std::string::npos)
          << c.text << " -> " << result.error().to_string();
    }
  }
}

TEST(JsonRead, ReadingStartsFromTheGivenDefaults) {
  Probe defaults;
  defaults.text = "custom";
  defaults.u32 = 99;
  const Result<Probe> result = read(R"({"u32": 5})", defaults);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->u32, 5u);
  EXPECT_EQ(result->text, "custom");
}

TEST(JsonRead, FirstFailureOfARecordIsReported) {
  const Result<Probe> result = read<Probe>(R"({"u32": -1, "text": 5})");
  ASSERT_FALSE(result.has_value());
  EXPECT_NE(result.error().to_string().find("u32:"), std::string::npos);
}

TEST(JsonRead, ReadsASubtreeWithItsOwnPath) {
  // A module can read its section of a larger document, such as one kept key.
  const Result<Value> document = parse(R"({"section": {"items": [{"path": 1}]}})");
  ASSERT_TRUE(document.has_value());
  const Value& section = *document->if_object()->find("section");
  Probe probe;
  const Node root(*document);
  const Status status = read_value(root.member("section", section), probe);
  ASSERT_FALSE(status.has_value());
  EXPECT_EQ(status.error().to_string(),
            "section.items[0].path: invalid type: integer `1`, expected a string");
}

}  // namespace
}  // namespace vem::core::json
