// Records that list their keys once for reading and writing.

#include "core/json/fields.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/write.h"

namespace vem::core::json {
namespace {

struct Columns {
  bool level = true;
  std::uint32_t width = 80;
  std::vector<std::string> tags = {"a"};
};

template <RecordOf<Columns> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("level", self.level);
  visit("width", self.width);
  visit("tags", self.tags);
}

Status read_json(const Node& node, Columns& out) {
  return read_fields(node, out, "Columns");
}
Value to_json(const Columns& columns) {
  return write_fields(columns);
}

TEST(JsonFields, WrittenInListedOrderAndReadBack) {
  const Result<std::string> text = write(Columns{.level = false, .width = 3, .tags = {}});
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, "{\n  \"level\": false,\n  \"width\": 3,\n  \"tags\": []\n}");
  const Result<Columns> back = read<Columns>(*text);
  ASSERT_TRUE(back.has_value());
  EXPECT_FALSE(back->level);
  EXPECT_EQ(back->width, 3u);
  EXPECT_TRUE(back->tags.empty());
}

TEST(JsonFields, MissingKeysKeepDefaultsAndOthersAreSkipped) {
  const Result<Columns> read_back = read<Columns>(R"({"width": 9, "later": {"x": [1]}})");
  ASSERT_TRUE(read_back.has_value());
  EXPECT_TRUE(read_back->level);
  EXPECT_EQ(read_back->width, 9u);
  EXPECT_EQ(read_back->tags, std::vector<std::string>{"a"});
}

TEST(JsonFields, RefusedValuesNameTheRecordOrTheKey) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"[]", "invalid type: array, expected struct Columns"},
      {R"({"width": 1, "width": 2})", "duplicate field `width`"},
      {R"({"level": null})", "level: invalid type: null, expected a boolean"},
  };
  for (const Case& c : cases) {
    const Result<Columns> columns = read<Columns>(c.text);
    ASSERT_FALSE(columns.has_value()) << c.text;
    EXPECT_EQ(columns.error().to_string(), c.error);
  }
}

}  // namespace
}  // namespace vem::core::json
