// Records that list their keys once for reading and writing.

#include "core/json/fields.h"

#include <cstdint>
#include <optional>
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

// A record with a key it cannot do without and keys it leaves out when unset.
struct Labelled {
  std::string path;
  std::optional<std::string> label;
  std::vector<std::string> notes;
};

template <RecordOf<Labelled> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("path", self.path, Key::Required);
  visit("label", self.label, Key::OmitEmpty);
  visit("notes", self.notes, Key::OmitEmpty);
}

Status read_json(const Node& node, Labelled& out) {
  return read_fields(node, out, "Labelled");
}
Value to_json(const Labelled& labelled) {
  return write_fields(labelled);
}

TEST(JsonFields, RequiredKeysMustBeThereAndEmptyOnesAreLeftOut) {
  struct Case {
    Labelled record;
    const char* text;
  };
  const Case cases[] = {
      {{.path = "a", .label = std::nullopt, .notes = {}}, "{\n  \"path\": \"a\"\n}"},
      {{.path = "", .label = "", .notes = {"n"}},
       "{\n  \"path\": \"\",\n  \"label\": \"\",\n  \"notes\": [\n    \"n\"\n  ]\n}"},
  };
  for (const Case& c : cases) {
    const Result<std::string> text = write(c.record);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, c.text);
    const Result<Labelled> back = read<Labelled>(*text);
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_EQ(back->path, c.record.path);
    EXPECT_EQ(back->label, c.record.label);
    EXPECT_EQ(back->notes, c.record.notes);
  }
  const Result<Labelled> missing = read<Labelled>(R"({"label": "x"})");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().to_string(), "missing field `path`");
}

}  // namespace
}  // namespace vem::core::json
