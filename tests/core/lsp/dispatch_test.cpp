#include "core/lsp/dispatch.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "core/json/write.h"
#include "core/support/json_text.h"

namespace vem::core::lsp {
namespace {

using fixtures::parsed;

std::string text_of(const json::Value& value) {
  return *json::write(value, {.layout = json::Layout::Compact});
}

struct Recorder : Connection {
  std::vector<json::Value> sent;
  int initialized = 0;
  int stops = 0;
  void send(json::Value message) override { sent.push_back(std::move(message)); }
  void mark_initialized() override { ++initialized; }
  void raise_stop() override { ++stops; }
};

struct Dispatch {
  Recorder connection;
  std::vector<ServerEvent> events;
  std::optional<json::Value> settings;
  json::Value folders = parsed(R"([{"name":"p","uri":"file:///p"}])");

  void operator()(std::string_view message) {
    on_message(
        connection, [this](ServerEvent e) { events.push_back(std::move(e)); }, settings, folders,
        parsed(message));
  }
  // The only message sent, as compact text with the client's key order.
  std::string answer() const {
    EXPECT_EQ(connection.sent.size(), 1u);
    return connection.sent.empty() ? "" : text_of(connection.sent.back());
  }
};

TEST(Dispatch, UnknownRequestsAreRefusedAndUnknownNotificationsDropped) {
  Dispatch dispatch;
  dispatch(R"({"jsonrpc":"2.0","id":3,"method":"window/showDocument","params":{}})");
  EXPECT_EQ(
      dispatch.answer(),
      R"({"error":{"code":-32601,"message":"not supported by vemi"},"id":3,"jsonrpc":"2.0"})");
  dispatch.connection.sent.clear();
  dispatch(R"({"jsonrpc":"2.0","method":"window/logMessage","params":{"type":3,"message":"x"}})");
  dispatch(R"([1,2])");
  dispatch(R"({"jsonrpc":"2.0"})");
  EXPECT_TRUE(dispatch.connection.sent.empty());
  EXPECT_TRUE(dispatch.events.empty());
}

TEST(Dispatch, ConfigurationAnswers) {
  struct Case {
    std::optional<std::string> settings;
    std::string params;
    std::string result;
  };
  const std::vector<Case> cases = {
      {R"({"a":{"b":1}})", R"({"items":[{"section":"a.b"},{}]})", R"([1,{"a":{"b":1}}])"},
      {std::nullopt, R"({"items":[{"section":"a.b"},{}]})", "[null,null]"},
      {R"({"a":1})", "{}", "[]"},
      {R"({"a":1})", R"({"items":[{"section":"a.c"}]})", "[null]"},
      {R"({"a":{"b":1}})", R"({"items":[{"section":"a..b."},{"section":"."},{"section":5}]})",
       R"([1,{"a":{"b":1}},{"a":{"b":1}}])"},
  };
  for (const auto& c : cases) {
    std::optional<json::Value> settings;
    if (c.settings) settings = parsed(*c.settings);
    EXPECT_EQ(text_of(configuration_answer(settings, parsed(c.params))), c.result) << c.params;
  }
}

TEST(Dispatch, AnswersToRequestsBecomeResponses) {
  Dispatch dispatch;
  dispatch(R"({"id":7,"error":{"code":1}})");
  dispatch(R"({"id":8,"result":5,"error":null})");
  dispatch(R"({"id":9,"error":{"message":""}})");
  dispatch(R"({"id":10})");
  dispatch(R"({"id":"7","result":1})");
  dispatch(R"({"id":-1,"result":1})");
  ASSERT_EQ(dispatch.events.size(), 4u);
  const auto& first = std::get<event::Response>(dispatch.events[0]);
  EXPECT_EQ(first.id, 7u);
  EXPECT_EQ(std::get<std::string>(first.result), "the server reported an error");
  EXPECT_EQ(std::get<std::string>(std::get<event::Response>(dispatch.events[1]).result),
            "the server reported an error");
  EXPECT_EQ(std::get<std::string>(std::get<event::Response>(dispatch.events[2]).result), "");
  EXPECT_EQ(std::get<json::Value>(std::get<event::Response>(dispatch.events[3]).result),
            json::Value());
}

TEST(Dispatch, InitializeAnswerQueuesInitializedThenSettings) {
  Dispatch dispatch;
  dispatch.settings = parsed(R"({"x":1})");
  dispatch(R"({"id":1,"result":{"capabilities":{"positionEncoding":"utf-8"}}})");
  ASSERT_EQ(dispatch.connection.sent.size(), 2u);
  EXPECT_EQ(text_of(dispatch.connection.sent[0]),
            R"({"jsonrpc":"2.0","method":"initialized","params":{}})");
  EXPECT_EQ(
      text_of(dispatch.connection.sent[1]),
      R"({"jsonrpc":"2.0","method":"workspace/didChangeConfiguration","params":{"settings":{"x":1}}})");
  EXPECT_EQ(dispatch.connection.initialized, 1);
  ASSERT_EQ(dispatch.events.size(), 1u);
  EXPECT_EQ(std::get<event::Ready>(dispatch.events[0]).capabilities->encoding,
            PositionEncoding::Utf8);

  Dispatch without;
  without(R"({"id":1,"result":null})");
  EXPECT_EQ(without.connection.sent.size(), 1u);

  Dispatch failed;
  failed(R"({"id":1,"error":{"code":1,"message":"no"}})");
  EXPECT_EQ(failed.connection.stops, 1);
  EXPECT_TRUE(failed.events.empty());
  EXPECT_TRUE(failed.connection.sent.empty());

  Dispatch shutdown;
  shutdown(R"({"id":2,"error":{"code":1}})");
  EXPECT_EQ(shutdown.answer(), R"({"jsonrpc":"2.0","method":"exit"})");
  EXPECT_TRUE(shutdown.events.empty());
}

TEST(Dispatch, ServerRequestsDeliverTheirEventBeforeTheAnswer) {
  struct Case {
    std::string method;
    std::size_t event_index;  // the variant's tag
  };
  const std::vector<Case> cases = {
      {"workspace/diagnostic/refresh", 2},   {"workspace/semanticTokens/refresh", 5},
      {"workspace/inlayHint/refresh", 5},    {"workspace/codeLens/refresh", 5},
      {"workspace/foldingRange/refresh", 5},
  };
  for (const auto& c : cases) {
    Dispatch dispatch;
    dispatch(R"({"id":"r","method":")" + c.method + R"("})");
    ASSERT_EQ(dispatch.events.size(), 1u) << c.method;
    EXPECT_EQ(dispatch.events[0].index(), c.event_index) << c.method;
    EXPECT_EQ(dispatch.answer(), R"({"id":"r","jsonrpc":"2.0","result":null})");
  }
  Dispatch folders;
  folders(R"({"id":4,"method":"workspace/workspaceFolders"})");
  EXPECT_EQ(folders.answer(),
            R"({"id":4,"jsonrpc":"2.0","result":[{"name":"p","uri":"file:///p"}]})");
  for (const auto* method : {"window/showMessageRequest", "window/workDoneProgress/create"}) {
    Dispatch quiet;
    quiet(std::string(R"({"id":4,"method":")") + method + R"(","params":{}})");
    EXPECT_EQ(quiet.answer(), R"({"id":4,"jsonrpc":"2.0","result":null})");
    EXPECT_TRUE(quiet.events.empty());
  }
}

TEST(Dispatch, RefusedRegistrationsRegisterNothing) {
  Dispatch accepted;
  accepted(
      R"({"id":5,"method":"client/registerCapability","params":{"registrations":[{"id":"a","method":"textDocument/hover"}]}})");
  ASSERT_EQ(accepted.events.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<event::Register>(accepted.events[0]));
  EXPECT_EQ(accepted.answer(), R"({"id":5,"jsonrpc":"2.0","result":null})");

  // An error answer tells the server that the registration failed, so the
  // session must not file any part of it.
  Dispatch refused;
  refused(
      R"({"id":6,"method":"client/registerCapability","params":{"registrations":[{"id":"a","method":"textDocument/hover"},{"id":"b","method":"x/y"},{"id":"c","method":"z"}]}})");
  EXPECT_TRUE(refused.events.empty());
  EXPECT_EQ(
      refused.answer(),
      R"({"error":{"code":-32601,"message":"not supported by vemi: x/y, z"},"id":6,"jsonrpc":"2.0"})");

  Dispatch unregister;
  unregister(
      R"({"id":7,"method":"client/unregisterCapability","params":{"unregisterations":[{"id":"a"},{"id":3}]}})");
  ASSERT_EQ(unregister.events.size(), 1u);
  EXPECT_EQ(std::get<event::Unregister>(unregister.events[0]).ids, std::vector<std::string>{"a"});
}

TEST(Dispatch, ApplyEditIsLeftForTheSessionToAnswer) {
  Dispatch dispatch;
  dispatch(
      R"({"id":"e","method":"workspace/applyEdit","params":{"edit":{"changes":{"file:///a":[]}}}})");
  EXPECT_TRUE(dispatch.connection.sent.empty());
  ASSERT_EQ(dispatch.events.size(), 1u);
  const auto& edit = std::get<event::ApplyEdit>(dispatch.events[0]);
  EXPECT_EQ(edit.id, json::Value("e"));
  ASSERT_EQ(edit.edit.changes.size(), 1u);
  EXPECT_EQ(edit.edit.changes[0].uri, "file:///a");
}

TEST(Dispatch, NotificationsBecomeEvents) {
  Dispatch dispatch;
  dispatch(
      R"({"method":"textDocument/publishDiagnostics","params":{"uri":"file:///a","version":4,"diagnostics":[{"message":"m"}]}})");
  dispatch(R"({"method":"textDocument/publishDiagnostics","params":{"uri":5}})");
  dispatch(R"({"method":"window/showMessage","params":{"type":259,"message":"hi"}})");
  dispatch(R"({"method":"window/showMessage","params":{"type":1,"message":""}})");
  dispatch(
      R"({"method":"$/progress","params":{"token":3,"value":{"kind":"report","title":"Indexing","message":"3/10","percentage":30}}})");
  dispatch(
      R"({"method":"$/progress","params":{"token":"t","value":{"kind":"end","message":"done"}}})");
  dispatch(R"({"method":"$/progress","params":{"token":null}})");
  ASSERT_EQ(dispatch.events.size(), 4u);
  const auto& diagnostics = std::get<event::Diagnostics>(dispatch.events[0]);
  EXPECT_EQ(diagnostics.uri, "file:///a");
  EXPECT_EQ(diagnostics.version, 4);
  EXPECT_EQ(diagnostics.diagnostics.size(), 1u);
  const auto& message = std::get<event::ShowMessage>(dispatch.events[1]);
  EXPECT_EQ(message.level, 3);
  EXPECT_EQ(message.text, "hi");
  const auto& progress = std::get<event::Progress>(dispatch.events[2]);
  EXPECT_EQ(progress.token, "3");
  EXPECT_EQ(progress.text, "Indexing: 3/10 30%");
  EXPECT_EQ(std::get<event::Progress>(dispatch.events[3]).text, std::nullopt);
}

TEST(Dispatch, ProgressTexts) {
  EXPECT_EQ(progress_text(parsed(R"({"kind":"report"})")), "");
  EXPECT_EQ(progress_text(parsed(R"({"percentage":30})")), " 30%");
  EXPECT_EQ(progress_text(parsed(R"({"percentage":300,"title":"a"})")), "a 100%");
  EXPECT_EQ(progress_text(parsed(R"({"percentage":3.5,"message":"m"})")), "m");
}

}  // namespace
}  // namespace vem::core::lsp
