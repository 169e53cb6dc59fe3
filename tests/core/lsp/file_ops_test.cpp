#include "core/lsp/file_ops.h"

#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "core/json/write.h"
#include "core/lsp/capabilities.h"

namespace vem::core::lsp::file_ops {
namespace {

FileOperations read(std::string_view operations) {
  const auto caps = json::parse(std::string(R"({"capabilities":{"workspace":{"fileOperations":)") +
                                std::string(operations) + "}}}");
  EXPECT_TRUE(caps);
  return Capabilities::from_initialize(*caps).file_operations;
}

std::string text_of(const std::vector<Notification>& list) {
  std::string out;
  for (const auto& n : list)
    out += n.method + " " + *json::write(n.params, {.layout = json::Layout::Compact}) + "\n";
  return out;
}

TEST(FileOps, RenameFilterOnRustFiles) {
  const auto ops = read(R"({"didRename":{"filters":[{"pattern":{"glob":"**/*.rs"}}]}})");
  ASSERT_EQ(ops.did_rename.size(), 1u);
  EXPECT_EQ(text_of(notifications(ops, {event::Rename{"/p/a.rs", "/p/b.rs", false}})),
            "workspace/didRenameFiles "
            R"({"files":[{"newUri":"file:///p/b.rs","oldUri":"file:///p/a.rs"}]})"
            "\n");
  EXPECT_EQ(text_of(notifications(ops, {event::Rename{"/p/a.txt", "/p/b.rs", false}})).empty(),
            false);
  EXPECT_TRUE(notifications(ops, {event::Rename{"/p/a.txt", "/p/b.txt", false},
                                  event::Create{"/p/c.rs", false}, event::Delete{"/p/d.rs", false}})
                  .empty());
}

TEST(FileOps, KindsSchemesCaseAndBadGlobs) {
  const auto ops = read(R"({
    "didCreate":{"filters":[{"pattern":{"glob":"**/*","matches":"folder"}},
                            {"pattern":{"glob":"**/*.RS","options":{"ignoreCase":true},"matches":"file"}},
                            {"pattern":{"glob":"[bad"}},
                            {"scheme":"untitled","pattern":{"glob":"**/*.txt"}}]},
    "didDelete":{"filters":[{"pattern":{"glob":"**/*.rs"}}]}})");
  EXPECT_EQ(ops.did_create.size(), 3u);
  EXPECT_EQ(text_of(notifications(
                ops, {event::Create{"/p/dir", true}, event::Create{"/p/a.rs", false},
                      event::Create{"/p/b.txt", false}, event::Delete{"/p/a.rs", false}})),
            "workspace/didCreateFiles "
            R"({"files":[{"uri":"file:///p/dir"},{"uri":"file:///p/a.rs"}]})"
            "\n"
            "workspace/didDeleteFiles "
            R"({"files":[{"uri":"file:///p/a.rs"}]})"
            "\n");
  EXPECT_EQ(FileOperations::from_capabilities(json::Value()), FileOperations{});
}

}  // namespace
}  // namespace vem::core::lsp::file_ops
