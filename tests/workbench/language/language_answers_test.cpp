// What the language session asks of its servers beside keeping documents in
// sync, against the scripted fake server as a real child process: semantic
// tokens, hover and signature help queued by the editor, and the rules by
// which a server's request to apply an edit is answered. The window's clock
// is the test's: it moves past the debounce delays when the test says so.

#include <algorithm>
#include <chrono>
#include <optional>
#include <string_view>

#include "core/log/log.h"
#include "core/support/log_capture.h"
#include "workbench/language/language_fixture.h"

namespace vem::workbench::language {
namespace {

using namespace std::chrono_literals;
namespace lsp = core::lsp;
namespace docs = documents;

struct LanguageAnswers : testing::LanguageWindowTest {
  // Ticks, moving the clock on each time, until the condition holds.
  template <typename F>
  bool tick_on_until(F condition) {
    return tick_until([&] {
      now += 50ms;
      return condition();
    });
  }

  const core::json::Object* params_of(const core::json::Value& message) const {
    const core::json::Value* params = message.if_object()->find("params");
    return params != nullptr ? params->if_object() : nullptr;
  }

  // The result of the client's answer to the server's request `id`, once the
  // server has received it.
  std::optional<core::json::Value> answer_to(std::string_view id) const {
    for (const core::json::Value& message : received()) {
      const core::json::Object* object = message.if_object();
      const core::json::Value* answer_id = object ? object->find("id") : nullptr;
      if (answer_id != nullptr && answer_id->if_string() && *answer_id->if_string() == id &&
          object->find("result"))
        return *object->find("result");
    }
    return std::nullopt;
  }

  // True when the answer refused the edit for this reason.
  static bool refused_for(const std::optional<core::json::Value>& answer, std::string_view reason) {
    const core::json::Object* result = answer ? answer->if_object() : nullptr;
    if (result == nullptr) return false;
    const core::json::Value* applied = result->find("applied");
    const core::json::Value* why = result->find("failureReason");
    return applied != nullptr && applied->if_bool() && !*applied->if_bool() && why != nullptr &&
           why->if_string() && *why->if_string() == reason;
  }
};

TEST_F(LanguageAnswers, SemanticTokensColourTheDocumentAndAChangeAsksForADelta) {
  trust_project();
  start_window({"--semantic"});
  docs::OpenDocument* doc = open("main.rs", "fn main() {}\nlet x = 1;\n");
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(tick_on_until([&] { return doc->lang.tokens.has_value(); }));
  const std::vector<docs::TokenSpan> expected{{0, 2, editor::syntax::HighlightKind::Function},
                                              {13, 16, editor::syntax::HighlightKind::Function}};
  EXPECT_EQ(doc->lang.tokens->tokens, expected);
  EXPECT_EQ(doc->lang.tokens_server, server()->id);
  EXPECT_EQ(received("textDocument/semanticTokens/full").size(), 1u);

  doc->doc.replace_ranges({editor::document::Repl{"// ", 0, 0}});
  doc->after_edit();
  ASSERT_TRUE(
      tick_on_until([&] { return !received("textDocument/semanticTokens/full/delta").empty(); }));
  const std::vector<core::json::Value> deltas = received("textDocument/semanticTokens/full/delta");
  const core::json::Object* params = params_of(deltas.front());
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(*params->find("previousResultId")->if_string(), "1");
  // The delta changes nothing: the spans of the first answer stand for the
  // new text, as the server said.
  ASSERT_TRUE(tick_on_until([&] { return server()->docs.at(doc->id).tokens_result_id == "2"; }));
}

TEST_F(LanguageAnswers, ADeltaThatCannotBeAppliedMakesTheNextRequestAWholeOne) {
  trust_project();
  start_window({"--semantic", "--bad-delta"});
  docs::OpenDocument* doc = open("main.rs", "fn main() {}\n");
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(tick_on_until([&] { return doc->lang.tokens.has_value(); }));
  test::LogCapture logs;
  doc->doc.replace_ranges({editor::document::Repl{"x", 0, 0}});
  doc->after_edit();
  ASSERT_TRUE(
      tick_on_until([&] { return received("textDocument/semanticTokens/full").size() == 2u; }));
  EXPECT_EQ(received("textDocument/semanticTokens/full/delta").size(), 1u);
  EXPECT_TRUE(logs.contains({"semantic tokens: asking for all of them"}));
  // The whole answer for the edited text colours it again.
  ASSERT_TRUE(tick_on_until([&] {
    return doc->lang.tokens && doc->lang.tokens->tokens.size() == 1u &&
           doc->lang.tokens->tokens.front().start == 0u &&
           doc->lang.tokens->tokens.front().end == 3u;
  }));
}

TEST_F(LanguageAnswers, AnAnswerForTextEditedSinceKeepsItsArrayButPaintsNothing) {
  trust_project();
  start_window({"--semantic"});
  docs::OpenDocument* doc = open("main.rs", "fn main() {}\n");
  ASSERT_NE(doc, nullptr);
  // The request leaves at the end of a tick; its answer is taken at the
  // start of a later one, after the text changed here.
  ASSERT_TRUE(tick_on_until([&] {
    return running() && server()->docs.contains(doc->id) &&
           server()->docs.at(doc->id).tokens_request.has_value();
  }));
  doc->doc.replace_ranges({editor::document::Repl{"x", 0, 0}});
  doc->after_edit();
  ASSERT_TRUE(tick_until([&] { return server()->docs.at(doc->id).tokens_result_id == "1"; }));
  EXPECT_FALSE(doc->lang.tokens.has_value());
}

TEST_F(LanguageAnswers, AHoverQueuedByTheEditorGetsTheServersMarkdownAtItsPosition) {
  trust_project();
  start_window({"--encoding=utf-8"});
  docs::OpenDocument* doc = open("main.rs", "x\n\xC3\xA9 value\n");
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(tick_on_until([&] { return running() && server()->docs.contains(doc->id); }));
  // "value" starts at character 2 of the second line: byte 3 in UTF-8.
  const std::uint64_t pos = doc->doc.text.line_to_char(1) + 2;
  doc->lang.requests.push_back(docs::AskHover{pos});
  ASSERT_TRUE(tick_on_until([&] { return doc->lang.hover.has_value(); }));
  EXPECT_TRUE(doc->lang.requests.empty());
  EXPECT_EQ(doc->lang.hover->pos, pos);
  EXPECT_EQ(doc->lang.hover->text, "hover at 1:3");
  EXPECT_EQ(doc->lang.hover->markdown, "**hover** at 1:3");

  // Two hovers in one tick: the first is cancelled before the second leaves.
  doc->lang.requests.push_back(docs::AskHover{0});
  doc->lang.requests.push_back(docs::AskHover{pos});
  (void)window->process(now);
  ASSERT_TRUE(tick_on_until([&] { return !received("$/cancelRequest").empty(); }));
  EXPECT_EQ(received("textDocument/hover").size(), 3u);
}

TEST_F(LanguageAnswers, SignatureHelpFillsTheTipWhichStepsAndKeepsTheUsersChoice) {
  trust_project();
  start_window({"--signatures"});
  docs::OpenDocument* doc = open("main.rs", "f(1, 2)\n");
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(tick_on_until([&] { return running() && server()->docs.contains(doc->id); }));
  EXPECT_TRUE(doc->lang.features.signature_help);
  EXPECT_EQ(doc->lang.features.signature_triggers, std::vector<char32_t>{U'('});
  doc->doc.set_selection(editor::selection::Selection({editor::selection::Range::cursor(5)}, 0));
  doc->lang.requests.push_back(docs::AskSignature{});
  ASSERT_TRUE(tick_on_until([&] { return doc->lang.signature.has_value(); }));
  const docs::SignatureTip& tip = *doc->lang.signature;
  EXPECT_EQ(tip.label, "f(a, b)");
  EXPECT_EQ(tip.parameter_range, (std::pair<std::size_t, std::size_t>{5, 6}));
  EXPECT_EQ(tip.documentation, "Adds.");
  EXPECT_EQ(tip.parameter_docs, "The b.");
  EXPECT_EQ(tip.signatures.size(), 2u);
  EXPECT_EQ(tip.pos, 5u);

  const std::uint64_t generation = doc->generation;
  doc->lang.requests.push_back(docs::AskStepSignature{-1});
  (void)window->process(now);
  ASSERT_TRUE(doc->lang.signature.has_value());
  EXPECT_EQ(doc->lang.signature->active, 1u);
  EXPECT_EQ(doc->lang.signature->label, "f(x)");
  EXPECT_GT(doc->generation, generation);

  // A new answer of as many signatures keeps the one stepped to.
  doc->lang.requests.push_back(docs::AskSignature{});
  const std::size_t asked = received("textDocument/signatureHelp").size();
  ASSERT_TRUE(tick_on_until([&] { return received("textDocument/signatureHelp").size() > asked; }));
  ASSERT_TRUE(tick_on_until([&] { return server()->pending.empty(); }));
  EXPECT_EQ(doc->lang.signature->active, 1u);

  // With two cursors the tip closes and nothing is asked.
  doc->doc.set_selection(editor::selection::Selection(
      {editor::selection::Range::cursor(1), editor::selection::Range::cursor(5)}, 0));
  doc->lang.requests.push_back(docs::AskSignature{});
  (void)window->process(now);
  EXPECT_FALSE(doc->lang.signature.has_value());
}

TEST_F(LanguageAnswers, AnEditRequestIsRefusedWhenTheCommandsTextChangedAndTakenOtherwise) {
  trust_project();
  start_window({});
  docs::OpenDocument* doc = open("main.rs", "x\n");
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(tick_on_until([&] { return running() && server()->docs.contains(doc->id); }));
  Server& fake = window->languages().state().servers.front();
  // A server command sent while the document was at its current revision.
  fake.pending[900] = pending::ServerCommand{{{doc->id, doc->doc.edit_count}}};
  doc->doc.replace_ranges({editor::document::Repl{"y", 0, 0}});
  doc->after_edit();
  window->on_language_event(fake.id, lsp::event::ApplyEdit{core::json::Value("e1"), {}}, now);
  EXPECT_EQ(toasts().back(), "An edit was not applied: the text changed in the meantime");
  EXPECT_TRUE(window->languages().state().edit_requests.empty());
  // The server hears the refusal with its reason, its request id echoed.
  ASSERT_TRUE(tick_on_until([&] { return answer_to("e1").has_value(); }));
  EXPECT_TRUE(refused_for(answer_to("e1"), "the text changed in the meantime"));

  // A command whose documents are unchanged, or closed since, lets the edit
  // through to the workspace-edit planner, which applies it (it changes
  // nothing) and answers the server.
  fake.pending[901] = pending::ServerCommand{{{doc->id, doc->doc.edit_count}, {99999, 1}}};
  window->on_language_event(fake.id, lsp::event::ApplyEdit{core::json::Value("e2"), {}}, now);
  EXPECT_TRUE(window->languages().state().edit_requests.empty());
  ASSERT_TRUE(tick_on_until([&] { return answer_to("e2").has_value(); }));
  const std::optional<core::json::Value> answer = answer_to("e2");
  const core::json::Object* result = answer->if_object();
  ASSERT_NE(result, nullptr);
  ASSERT_NE(result->find("applied"), nullptr);
  EXPECT_EQ(*result->find("applied")->if_bool(), true);
  // No reason: null.
  const core::json::Value* reason = result->find("failureReason");
  EXPECT_TRUE(reason == nullptr || *reason == core::json::Value());
}

TEST_F(LanguageAnswers, AnEditAServerAsksForOfItsOwnAccordIsRefusedOverTheWire) {
  trust_project();
  start_window({"--edit-on-open"});
  docs::OpenDocument* doc = open("main.rs", "x\n");
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(tick_on_until([&] { return answer_to("edit1").has_value(); }));
  EXPECT_TRUE(refused_for(answer_to("edit1"), "no command asked for it"));
  const std::vector<std::string> shown = toasts();
  EXPECT_NE(
      std::find(shown.begin(), shown.end(), "An edit was not applied: no command asked for it"),
      shown.end());
  EXPECT_TRUE(window->languages().state().edit_requests.empty());
  EXPECT_EQ(doc->doc.text.to_string(), "x\n");
}

}  // namespace
}  // namespace vem::workbench::language
