#include "core/lsp/capabilities.h"

#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "core/json/write.h"
#include "core/lsp/client_capabilities.h"
#include "core/lsp/protocol.h"
#include "core/lsp/types/json_access.h"

namespace vem::core::lsp {
namespace {

Capabilities read(std::string_view caps) {
  const auto result = json::parse(std::string(R"({"capabilities":)") + std::string(caps) + "}");
  EXPECT_TRUE(result) << caps;
  return Capabilities::from_initialize(*result);
}

TEST(Capabilities, DocumentSyncForms) {
  struct Case {
    std::string sync;
    SyncKind change;
    bool open_close;
    std::optional<bool> save;
  };
  const std::vector<Case> cases = {
      {"2", SyncKind::Incremental, true, std::nullopt},
      {"0", SyncKind::None, false, std::nullopt},
      {"3", SyncKind::None, true, std::nullopt},
      {"-1", SyncKind::None, true, std::nullopt},
      {"1.5", SyncKind::None, true, std::nullopt},
      {R"({"change":1})", SyncKind::Full, false, std::nullopt},
      {R"({"openClose":true,"save":true})", SyncKind::None, true, false},
      {R"({"save":{}})", SyncKind::None, false, false},
      {R"({"save":{"includeText":true}})", SyncKind::None, false, true},
      {R"({"save":false})", SyncKind::None, false, std::nullopt},
      {R"({"save":1})", SyncKind::None, false, std::nullopt},
      {R"("x")", SyncKind::None, false, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto caps = read(R"({"textDocumentSync":)" + c.sync + "}");
    EXPECT_EQ(caps.change, c.change) << c.sync;
    EXPECT_EQ(caps.open_close, c.open_close) << c.sync;
    EXPECT_EQ(caps.save, c.save) << c.sync;
  }
}

TEST(Capabilities, PositionEncodingIsExact) {
  EXPECT_EQ(read(R"({"positionEncoding":"utf-8"})").encoding, PositionEncoding::Utf8);
  EXPECT_EQ(read(R"({"positionEncoding":"utf-32"})").encoding, PositionEncoding::Utf32);
  for (const auto* other : {R"("utf-16")", R"("UTF-8")", "8"})
    EXPECT_EQ(read(std::string(R"({"positionEncoding":)") + other + "}").encoding,
              PositionEncoding::Utf16);
}

TEST(Capabilities, ProvidersTriggersAndOptions) {
  const auto caps = read(R"({
    "hoverProvider": {}, "definitionProvider": "yes", "referencesProvider": true,
    "completionProvider": {"resolveProvider": true,
                           "triggerCharacters": [".", "::", "", 1, "\u00e9", "\ud83d\ude00"]},
    "signatureHelpProvider": {"triggerCharacters": ["("], "retriggerCharacters": [","]},
    "renameProvider": {"prepareProvider": 1},
    "diagnosticProvider": {"identifier": "d", "interFileDependencies": true},
    "documentOnTypeFormattingProvider": {"firstTriggerCharacter": "ab",
      "moreTriggerCharacter": ["1","2","3","4","5","6","7","8","9","a","b","c","d","e","f","g","h","i","j","k"]},
    "executeCommandProvider": {"commands": ["x", 2, "y"]},
    "semanticTokensProvider": {"legend": {"tokenTypes": ["t"]}, "full": {"delta": true}}
  })");
  EXPECT_TRUE(caps.hover);
  EXPECT_FALSE(caps.definition);
  EXPECT_TRUE(caps.references);
  EXPECT_TRUE(caps.completion_resolve);
  EXPECT_EQ(caps.completion_triggers, (std::vector<char32_t>{U'.', U'\u00e9', U'\U0001F600'}));
  EXPECT_EQ(caps.signature_triggers, (std::vector<char32_t>{U'(', U','}));
  EXPECT_TRUE(caps.rename);
  EXPECT_FALSE(caps.prepare_rename);
  EXPECT_EQ(caps.diagnostic_identifier, "d");
  EXPECT_TRUE(caps.inter_file_dependencies);
  EXPECT_EQ(caps.on_type_triggers.size(), kMaxOnTypeTriggers);
  EXPECT_EQ(caps.on_type_triggers.front(), U'1');
  EXPECT_EQ(caps.commands, (std::vector<std::string>{"x", "y"}));
  ASSERT_TRUE(caps.semantic_tokens);
  EXPECT_TRUE(caps.semantic_tokens->delta);
}

TEST(Capabilities, MissingCapabilitiesGiveTheDefaults) {
  for (const auto* text : {"null", "{}", R"({"capabilities":5})"}) {
    const auto result = *json::parse(text);
    auto caps = Capabilities::from_initialize(result);
    EXPECT_EQ(caps.raw, result);
    Capabilities empty;
    empty.raw = result;
    EXPECT_EQ(caps, empty) << text;
  }
}

TEST(SemanticProvider, NeedsAUsableLegendAndARequestKind) {
  const auto from = [](std::string_view text) {
    return semantic::Provider::from_options(*json::parse(text));
  };
  EXPECT_FALSE(from(R"({"legend":{"tokenTypes":["a"]}})"));
  EXPECT_FALSE(from(R"({"legend":{"tokenTypes":[]},"full":true})"));
  EXPECT_FALSE(from(R"({"legend":{"tokenTypes":["a",1]},"full":true})"));
  const auto range_only =
      from(R"({"legend":{"tokenTypes":["a"],"tokenModifiers":[1]},"range":{}})");
  ASSERT_TRUE(range_only);
  EXPECT_TRUE(range_only->range);
  EXPECT_TRUE(range_only->token_modifiers.empty());
  const auto full = from(R"({"legend":{"tokenTypes":["a"]},"full":true})");
  ASSERT_TRUE(full);
  EXPECT_FALSE(full->delta);
}

TEST(ClientCapabilities, IsConstantAndDeclaresWhatThePartsHonour) {
  const auto caps = client_capabilities();
  EXPECT_EQ(caps, client_capabilities());
  const auto text = *json::write(protocol::sorted_keys(caps), {.layout = json::Layout::Compact});
  EXPECT_TRUE(text.starts_with(R"({"general":{"positionEncodings":["utf-8","utf-32","utf-16"]},)"));
  EXPECT_NE(text.find(R"("synchronization":{"didSave":true,"dynamicRegistration":false})"),
            std::string::npos);
  EXPECT_NE(text.find(R"("valueSet":["","quickfix","refactor",)"), std::string::npos);
  EXPECT_NE(text.find(R"("rangeLimit":20000)"), std::string::npos);
  EXPECT_NE(text.find(R"("requests":{"full":{"delta":true},"range":false})"), std::string::npos);
  EXPECT_NE(text.find(R"("insertReplaceSupport":false)"), std::string::npos);
  // Document synchronisation is the one feature without dynamic registration.
  std::size_t at = 0;
  int off = 0;
  while ((at = text.find(R"("dynamicRegistration":false)", at)) != std::string::npos) {
    ++off;
    ++at;
  }
  EXPECT_EQ(off, 1);
}

}  // namespace
}  // namespace vem::core::lsp
