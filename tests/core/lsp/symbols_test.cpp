#include "core/lsp/types/symbols.h"

#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "core/support/json_text.h"

namespace vem::core::lsp::types {
namespace {

using fixtures::parsed;

constexpr std::string_view kRange =
    R"J({"start":{"line":1,"character":0},"end":{"line":1,"character":3}})J";

TEST(Symbols, TreesAndFlatLists) {
  // Deeper than the JSON reader nests, so the tree is built in code.
  json::Value nested = parsed(R"J({"name":"leaf"})J");
  for (int i = 0; i < 70; ++i) {
    json::Object node;
    node.add("children", json::Value(json::Array{nested}));
    node.add("name", "n");
    nested = json::Value(std::move(node));
  }
  const auto deep = symbols(json::Value(json::Array{nested}), "u");
  ASSERT_EQ(deep.size(), kMaxSymbolDepth + 1);
  EXPECT_EQ(deep.back().depth, kMaxSymbolDepth);

  std::string flat = "[";
  for (int i = 0; i < 30000; ++i)
    flat += std::string(i ? "," : "") + R"J({"name":"s","location":{"uri":"file:///a"}})J";
  EXPECT_EQ(symbols(parsed(flat + "]"), "").size(), kMaxSymbols);

  const auto tree = symbols(parsed(std::string(R"J([
    {"name":5,"children":[{"name":"lost"}]},
    {"name":"A","kind":5,"range":)J") +
                                   std::string(kRange) + R"J(,"selectionRange":7,
     "children":[{"name":"b","range":)J" +
                                   std::string(kRange) + R"J(},{"name":"c","containerName":"X"}]},
    {"name":"flat","location":null},
    {"name":"flat2","location":{"uri":"file:///b"}}
  ])J"),
                            "file:///doc");
  ASSERT_EQ(tree.size(), 5u);
  EXPECT_EQ(tree[0].name, "A");
  EXPECT_EQ(tree[0].uri, "file:///doc");
  EXPECT_EQ(tree[0].range, Range{});
  EXPECT_FALSE(tree[0].container);
  EXPECT_EQ(tree[1].container, "A");
  EXPECT_EQ(tree[1].depth, 1u);
  EXPECT_EQ(tree[1].range, (Range{{1, 0}, {1, 3}}));
  EXPECT_EQ(tree[2].container, "X");
  EXPECT_EQ(tree[3].uri, "");
  EXPECT_EQ(tree[4].uri, "file:///b");
  EXPECT_TRUE(symbols(parsed("null"), "").empty());
}

TEST(Symbols, Shortened) {
  EXPECT_EQ(shortened(std::string(200, 'a')), std::string(200, 'a'));
  EXPECT_EQ(shortened(std::string(201, 'a')), std::string(200, 'a') + "\u2026");
  EXPECT_EQ(shortened("a\tb\nc\x7F"), "abc");
  EXPECT_EQ(shortened(std::string(195, 'a') + std::string(10, '\n')),
            std::string(195, 'a') + "\u2026");
  EXPECT_EQ(shortened(""), "");
}

TEST(CallHierarchy, ItemsAndCalls) {
  const auto reversed = R"J({"start":{"line":2,"character":0},"end":{"line":1,"character":0}})J";
  EXPECT_FALSE(call_item(parsed(std::string(R"J({"name":"f","uri":"u","selectionRange":)J") +
                                reversed + R"J(,"range":)J" + std::string(kRange) + "}")));
  const auto item = call_item(parsed(std::string(R"J({"name":")J") + std::string(250, 'n') +
                                     R"J(","detail":"","kind":12,"uri":"u","range":)J" +
                                     std::string(kRange) + "}"));
  ASSERT_TRUE(item);
  EXPECT_EQ(item->name, std::string(200, 'n') + "\u2026");
  EXPECT_EQ(item->detail, "");
  EXPECT_EQ(item->kind, 12u);

  const std::string valid =
      std::string(R"J({"name":"f","uri":"u","range":)J") + std::string(kRange) + "}";
  std::string many = R"J([{"name":1},)J";
  for (int i = 0; i < 600; ++i)
    many += std::string(i ? "," : "") + valid;
  EXPECT_EQ(call_items(parsed(many + "]")).size(), kMaxCallItems);

  std::string ranges;
  for (int i = 0; i < 150; ++i)
    ranges += std::string(i ? "," : "") + std::string(kRange);
  const auto incoming = calls(
      parsed("[{\"from\":" + valid + ",\"fromRanges\":[" + ranges + "]},{\"from\":" + valid + "}]"),
      true);
  ASSERT_EQ(incoming.size(), 2u);
  EXPECT_EQ(incoming[0].ranges.size(), kMaxCallRanges);
  EXPECT_TRUE(incoming[1].ranges.empty());
  EXPECT_TRUE(calls(parsed("[{\"to\":" + valid + "}]"), true).empty());
  EXPECT_EQ(calls(parsed("[{\"to\":" + valid + "}]"), false).size(), 1u);
}

}  // namespace
}  // namespace vem::core::lsp::types
