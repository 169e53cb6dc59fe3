#include "core/lsp/dispatch.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "core/lsp/registration.h"
#include "core/lsp/types/json_access.h"

namespace vem::core::lsp {
namespace {

using types::member;

constexpr std::string_view kNotSupported = "not supported by vemi";
constexpr std::int64_t kMethodNotFound = -32601;

json::Value success(const json::Value& id, json::Value result) {
  json::Object object;
  object.add("id", id);
  object.add("jsonrpc", "2.0");
  object.add("result", std::move(result));
  return json::Value(std::move(object));
}

json::Value failure(const json::Value& id, std::string message) {
  json::Object error;
  error.add("code", kMethodNotFound);
  error.add("message", std::move(message));
  json::Object object;
  object.add("error", json::Value(std::move(error)));
  object.add("id", id);
  object.add("jsonrpc", "2.0");
  return json::Value(std::move(object));
}

json::Value notification(std::string_view method, std::optional<json::Value> params) {
  json::Object object;
  object.add("jsonrpc", "2.0");
  object.add("method", std::string(method));
  if (params) object.add("params", std::move(*params));
  return json::Value(std::move(object));
}

std::string text_of(const json::Value& value, std::string_view key) {
  const auto* text = types::string_at(value, key);
  return text == nullptr ? std::string() : *text;
}

void on_answer(Connection& connection, const EventSink& sink,
               const std::optional<json::Value>& settings, const json::Value& message,
               const json::Value& id_value) {
  const auto id = id_value.if_uint64();
  if (!id) return;
  std::variant<json::Value, std::string> outcome;
  if (const auto* error = member(message, "error")) {
    const auto* text = types::string_at(*error, "message");
    outcome = text != nullptr ? *text : std::string("the server reported an error");
  } else {
    const auto* result = member(message, "result");
    outcome = result != nullptr ? *result : json::Value();
  }
  if (*id == kInitializeId) {
    auto* result = std::get_if<json::Value>(&outcome);
    if (result == nullptr) {
      connection.raise_stop();
      return;
    }
    connection.mark_initialized();
    json::Object empty;
    connection.send(notification("initialized", json::Value(std::move(empty))));
    if (settings) {
      json::Object params;
      params.add("settings", *settings);
      connection.send(
          notification("workspace/didChangeConfiguration", json::Value(std::move(params))));
    }
    sink(event::Ready{std::make_unique<Capabilities>(Capabilities::from_initialize(*result))});
    return;
  }
  if (*id == kShutdownId) {
    connection.send(notification("exit", std::nullopt));
    return;
  }
  sink(event::Response{*id, std::move(outcome)});
}

void on_request(Connection& connection, const EventSink& sink,
                const std::optional<json::Value>& settings, const json::Value& folders,
                std::string_view method, const json::Value& id, json::Value params) {
  const auto refresh = [&](RefreshKind kind) {
    sink(event::Refresh{kind});
    connection.send(success(id, json::Value()));
  };
  if (method == "workspace/applyEdit") {
    const auto* edit = member(params, "edit");
    sink(event::ApplyEdit{id,
                          edit != nullptr ? types::workspace_edit(*edit) : types::WorkspaceEdit{}});
  } else if (method == "workspace/configuration") {
    connection.send(success(id, configuration_answer(settings, params)));
  } else if (method == "client/registerCapability") {
    const auto parsed = registration::parse_register(params);
    if (parsed.ignored.empty()) {
      sink(event::Register{std::move(params)});
      connection.send(success(id, json::Value()));
    } else {
      // An error answer means that the registration failed, so nothing of
      // the request is registered.
      std::string text(kNotSupported);
      text += ": ";
      for (std::size_t i = 0; i < parsed.ignored.size(); ++i) {
        if (i > 0) text += ", ";
        text += parsed.ignored[i];
      }
      connection.send(failure(id, std::move(text)));
    }
  } else if (method == "client/unregisterCapability") {
    sink(event::Unregister{registration::parse_unregister(params)});
    connection.send(success(id, json::Value()));
  } else if (method == "window/showMessageRequest" || method == "window/workDoneProgress/create") {
    connection.send(success(id, json::Value()));
  } else if (method == "workspace/workspaceFolders") {
    connection.send(success(id, folders));
  } else if (method == "workspace/diagnostic/refresh") {
    sink(event::DiagnosticsRefresh{});
    connection.send(success(id, json::Value()));
  } else if (method == "workspace/semanticTokens/refresh") {
    refresh(RefreshKind::SemanticTokens);
  } else if (method == "workspace/inlayHint/refresh") {
    refresh(RefreshKind::InlayHints);
  } else if (method == "workspace/codeLens/refresh") {
    refresh(RefreshKind::CodeLens);
  } else if (method == "workspace/foldingRange/refresh") {
    refresh(RefreshKind::FoldingRanges);
  } else {
    connection.send(failure(id, std::string(kNotSupported)));
  }
}

void on_notification(const EventSink& sink, std::string_view method, const json::Value& params) {
  if (method == "textDocument/publishDiagnostics") {
    auto decoded = types::diagnostics(params);
    if (decoded)
      sink(event::Diagnostics{std::move(decoded->uri), std::move(decoded->diagnostics),
                              decoded->version});
  } else if (method == "window/showMessage") {
    std::string text = text_of(params, "message");
    std::uint8_t level = 3;
    if (const auto* type = member(params, "type")) {
      if (const auto number = type->if_uint64()) level = static_cast<std::uint8_t>(*number & 0xFF);
    }
    if (!text.empty()) sink(event::ShowMessage{level, std::move(text)});
  } else if (method == "$/progress") {
    const auto* token = member(params, "token");
    if (token == nullptr) return;
    std::string name;
    if (const auto* text = token->if_string()) {
      name = *text;
    } else if (const auto number = token->if_uint64()) {
      name = std::to_string(*number);
    } else if (const auto negative = token->if_int64()) {
      name = std::to_string(*negative);
    } else {
      return;
    }
    const auto* value = member(params, "value");
    sink(event::Progress{std::move(name), progress_text(value ? *value : json::Value())});
  }
}

}  // namespace

json::Value configuration_answer(const std::optional<json::Value>& settings,
                                 const json::Value& params) {
  json::Array answer;
  const auto* items = types::array_at(params, "items");
  if (items == nullptr) return json::Value(std::move(answer));
  for (const auto& item : *items) {
    if (!settings) {
      answer.emplace_back();
      continue;
    }
    const auto* section = types::string_at(item, "section");
    if (section == nullptr) {
      answer.push_back(*settings);
      continue;
    }
    const json::Value* reached = &*settings;
    std::string_view rest(*section);
    while (reached != nullptr && !rest.empty()) {
      const auto dot = rest.find('.');
      const auto piece = rest.substr(0, dot);
      rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
      if (piece.empty()) continue;
      reached = member(*reached, piece);
    }
    answer.push_back(reached != nullptr ? *reached : json::Value());
  }
  return json::Value(std::move(answer));
}

std::optional<std::string> progress_text(const json::Value& value) {
  if (text_of(value, "kind") == "end") return std::nullopt;
  std::string text;
  for (const auto* key : {"title", "message"}) {
    const auto part = text_of(value, key);
    if (part.empty()) continue;
    if (!text.empty()) text += ": ";
    text += part;
  }
  if (const auto* percentage = member(value, "percentage")) {
    if (const auto number = percentage->if_uint64())
      text += fmt::format(" {}%", std::min<std::uint64_t>(*number, 100));
  }
  return text;
}

void on_message(Connection& connection, const EventSink& sink,
                const std::optional<json::Value>& settings, const json::Value& workspace_folders,
                json::Value message) {
  if (message.if_object() == nullptr) return;
  const auto* method = types::string_at(message, "method");
  const auto* id = member(message, "id");
  if (id != nullptr && id->is_null()) id = nullptr;
  if (method != nullptr) {
    const auto* params_value = member(message, "params");
    json::Value params = params_value != nullptr ? *params_value : json::Value();
    if (id != nullptr) {
      on_request(connection, sink, settings, workspace_folders, *method, *id, std::move(params));
    } else {
      on_notification(sink, *method, params);
    }
  } else if (id != nullptr) {
    on_answer(connection, sink, settings, message, *id);
  }
}

}  // namespace vem::core::lsp
