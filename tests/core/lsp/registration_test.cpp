#include "core/lsp/registration.h"

#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "core/json/write.h"
#include "core/support/json_text.h"

namespace vem::core::lsp::registration {
namespace {

using fixtures::parsed;

TEST(LspGlob, Dialect) {
  struct Case {
    std::string pattern;
    std::string path;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"**/*.py", "/p/src/main.py", true},
      {"**/*.py", "/p/src/main.go", false},
      {"*.py", "/p/main.py", false},
      {"*.py", "main.py", true},
      {"foo{,.txt}", "foo.txt", true},
      {"foo{,.txt}", "foo", false},
      {"**/*.{ts,js}", "/a/b.js", true},
      {"**/*.{ts,js}", "/a/b.rs", false},
      {"a?c", "a/c", false},
      {"a[!b]c", "axc", true},
      {"a[!b]c", "abc", false},
      {"\\{x}", "{x}", true},
      {"/p/**", "/p/a/b", true},
      {"**/{a,b{c,d}}.rs", "/x/bd.rs", true},
      {"**/[{]*", "/x/{y", true},
      {"a}b", "a}b", true},
  };
  for (const auto& c : cases) {
    const auto glob = LspGlob::compile(c.pattern);
    ASSERT_TRUE(glob) << c.pattern;
    EXPECT_EQ(glob->matches(c.path), c.matches) << c.pattern << " " << c.path;
  }
  for (const auto* bad : {"a{b", "{a,{b}", "[abc"})
    EXPECT_FALSE(LspGlob::compile(bad)) << bad;
  const auto insensitive = LspGlob::compile("**/*.RS", true);
  ASSERT_TRUE(insensitive);
  EXPECT_TRUE(insensitive->matches("/p/a.rs"));
  EXPECT_FALSE(LspGlob::compile("**/*.RS")->matches("/p/a.rs"));
  // Too many alternatives are refused instead of compiled.
  EXPECT_FALSE(LspGlob::compile("{a,b,c,d}{a,b,c,d}{a,b,c,d}{a,b,c,d}{a,b,c,d}"));
}

TEST(Registration, ParseRegister) {
  std::string many = R"({"registrations":[)";
  for (int i = 0; i < 600; ++i)
    many += std::string(i ? "," : "") + R"({"id":")" + std::to_string(i) +
            R"(","method":"textDocument/hover"})";
  EXPECT_EQ(parse_register(parsed(many + "]}")).registrations.size(), kMaxRegistrations);

  const auto read = parse_register(parsed(R"({"registrations":[
    {"id":"f","method":"textDocument/formatting","registerOptions":{"documentSelector":[{"language":"toml"}],"resolveProvider":true}},
    {"id":"c","method":"workspace/didChangeConfiguration"},
    {"id":"x","method":"textDocument/unknownThing"},
    {"id":5,"method":"textDocument/hover"},
    {"id":"w","method":"workspace/didChangeWatchedFiles","registerOptions":{"watchers":[
      {"globPattern":"**/*.rs","kind":2},
      {"globPattern":"**/*.c","kind":8},
      {"globPattern":"**/*.h","kind":"x"},
      {"globPattern":{"baseUri":{"uri":"file:///p"},"pattern":"**/*.toml"}},
      {"globPattern":{"baseUri":"file:///q","pattern":"*.md"}},
      {"globPattern":{"baseUri":"http://x/","pattern":"*.md"}},
      {"globPattern":"[bad"},
      7]}}
  ]})"));
  ASSERT_EQ(read.registrations.size(), 3u);
  EXPECT_EQ(read.registrations[0].selector->size(), 1u);
  EXPECT_EQ(*json::write(read.registrations[0].options, {.layout = json::Layout::Compact}),
            R"({"resolveProvider":true})");
  EXPECT_EQ(read.registrations[1].options, json::Value(true));
  EXPECT_EQ(read.registrations[2].method, "workspace/didChangeWatchedFiles");
  EXPECT_EQ(read.registrations[2].options, json::Value());
  EXPECT_EQ(read.ignored, std::vector<std::string>{"textDocument/unknownThing"});
  ASSERT_EQ(read.watchers.size(), 5u);
  EXPECT_EQ(read.watchers[0].kind, kChanged);
  EXPECT_EQ(read.watchers[1].kind, 0);
  EXPECT_EQ(read.watchers[2].kind, 7);
  EXPECT_EQ(read.watchers[3].base, std::filesystem::path("/p"));
  EXPECT_TRUE(read.watchers[3].glob.matches("a/b.toml"));
  EXPECT_EQ(read.watchers[4].base, std::filesystem::path("/q"));

  EXPECT_EQ(parse_unregister(parsed(R"({"unregistrations":[{"id":"a"},{"id":"b"}]})")),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(
      parse_unregister(parsed(R"({"unregisterations":5,"unregistrations":[{"id":"a"}]})")).empty());
}

TEST(Registration, MergedCapabilitiesOfADocument) {
  const auto raw = parsed(R"({"capabilities":{"hoverProvider":true}})");
  const auto read = parse_register(parsed(R"({"registrations":[
    {"id":"1","method":"textDocument/formatting","registerOptions":{"documentSelector":[{"language":"toml"}]}},
    {"id":"2","method":"textDocument/rangeFormatting","registerOptions":{"documentSelector":[]}},
    {"id":"3","method":"textDocument/codeLens","registerOptions":{"documentSelector":["toml"]}},
    {"id":"4","method":"textDocument/hover","registerOptions":{"documentSelector":[{"scheme":"untitled"}]}},
    {"id":"5","method":"textDocument/rename","registerOptions":{"documentSelector":[{"scheme":"file","pattern":"**/*.py"}]}},
    {"id":"6","method":"textDocument/codeLens","registerOptions":{"resolveProvider":true}}
  ]})"));
  const auto text = [&](std::string_view language, std::string_view path) {
    return *json::write(merged(raw, read.registrations, language, path),
                        {.layout = json::Layout::Compact});
  };
  EXPECT_EQ(
      text("toml", "/p/a.toml"),
      R"({"capabilities":{"hoverProvider":true,"documentFormattingProvider":true,"codeLensProvider":{"resolveProvider":true}}})");
  EXPECT_EQ(
      text("python", "/p/src/main.py"),
      R"({"capabilities":{"hoverProvider":true,"renameProvider":true,"codeLensProvider":{"resolveProvider":true}}})");
  EXPECT_EQ(*json::write(merged(parsed("5"), {}, "x", "/a"), {.layout = json::Layout::Compact}),
            R"({"capabilities":{}})");
}

}  // namespace
}  // namespace vem::core::lsp::registration
