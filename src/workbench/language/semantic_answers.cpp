// Semantic tokens: the debounced requests of the tick, the answers kept per
// document so that the next request can be a delta, the decoding on the
// "vem-io" worker, and the spans stored in the document when it has not
// changed meanwhile.

#include <set>

#include "core/log/log.h"
#include "workbench/language/language_log.h"
#include "workbench/language/language_session.h"
#include "workbench/language/semantic_spans.h"

namespace vem::workbench::language {

namespace log = core::log;
namespace lsp = core::lsp;
namespace semantic = core::lsp::semantic;

namespace {

constexpr std::chrono::milliseconds kTokensDelay{200};

documents::OpenDocument* tokens_document(LanguageWindow& w, std::uint64_t id) {
  for (documents::OpenDocument& document : w.documents.docs()) {
    if (document.id == id) return &document;
  }
  return nullptr;
}

bool semantic_highlighting_on(const LanguageWindow& w, const documents::OpenDocument& document) {
  return w.settings.language_feature(lsp::servers::language_id(document.path),
                                     core::config::LanguageFeature::SemanticHighlighting);
}

void forget_tokens(OpenDoc& doc) {
  doc.tokens_result_id.reset();
  doc.tokens_data.clear();
}

}  // namespace

void LanguageSession::request_semantic_tokens(LanguageWindow& w, Instant now,
                                              std::vector<Delay>& wakes) {
  std::set<std::uint64_t> handed;
  for (Server& server : state_.servers) {
    if (!server.running() || !server.client) continue;
    for (auto& [id, doc] : server.docs) {
      const lsp::Capabilities& caps = server.caps_for(id);
      if (!caps.semantic_tokens || !caps.semantic_tokens->full) continue;
      const semantic::Provider& provider = *caps.semantic_tokens;
      documents::OpenDocument* document = tokens_document(w, id);
      if (document == nullptr || !semantic_highlighting_on(w, *document)) {
        doc.tokens_wanted = true;
        doc.tokens_result_id.reset();
        continue;
      }
      // A document's tokens come from the first server that offers them.
      if (!handed.insert(id).second) continue;
      const bool wanted = std::exchange(doc.tokens_wanted, false);
      if (wanted) {
        doc.tokens_due = now + kTokensDelay;
      } else if (!doc.tokens_due) {
        continue;
      }
      if (*doc.tokens_due > now) {
        wakes.push_back(*doc.tokens_due - now);
        continue;
      }
      doc.tokens_due.reset();
      if (doc.tokens_request) {
        if (server.pending.erase(*doc.tokens_request) > 0)
          server.client->cancel(*doc.tokens_request);
        doc.tokens_request.reset();
      }
      core::json::Object text_document;
      text_document.add("uri", core::json::Value(doc.uri));
      core::json::Object params;
      params.add("textDocument", core::json::Value(std::move(text_document)));
      const bool delta = provider.delta && doc.tokens_result_id.has_value();
      if (delta) params.add("previousResultId", core::json::Value(*doc.tokens_result_id));
      doc.tokens_request = server.request(
          delta ? "textDocument/semanticTokens/full/delta" : "textDocument/semanticTokens/full",
          core::json::Value(std::move(params)),
          pending::SemanticTokens{id, doc.version, document->doc.edit_count, delta});
    }
  }
}

void LanguageSession::semantic_tokens_answer(LanguageWindow& w, Server& server,
                                             const pending::SemanticTokens& asked,
                                             std::variant<core::json::Value, std::string> result) {
  // 1-2.
  const lsp::Capabilities& caps = server.caps_for(asked.document);
  if (!caps.semantic_tokens) return;
  const auto entry = server.docs.find(asked.document);
  if (entry == server.docs.end()) return;
  OpenDoc& doc = entry->second;
  doc.tokens_request.reset();
  // 3.
  auto not_used = [&](const std::string& error) {
    log::debug(kLanguageTokensLog, "semantic tokens not used",
               {log::field("server", server.name), log::field("error", error)});
    if (asked.delta) doc.tokens_wanted = true;
    forget_tokens(doc);
  };
  const auto* value = std::get_if<core::json::Value>(&result);
  if (value == nullptr) {
    not_used(std::get<std::string>(result));
    return;
  }
  semantic::TokenResult<semantic::TokenAnswer> answer = semantic::answer(*value);
  if (!answer) {
    not_used(answer.error().to_string());
    return;
  }
  std::vector<std::uint32_t> data;
  if (auto* full = std::get_if<semantic::answer_kind::Full>(&*answer)) {
    doc.tokens_result_id = std::move(full->result_id);
    doc.tokens_data = std::move(full->data);
    data = doc.tokens_data;
  } else if (auto* delta = std::get_if<semantic::answer_kind::Delta>(&*answer)) {
    if (!asked.delta) {
      forget_tokens(doc);
      return;
    }
    semantic::TokenResult<std::vector<std::uint32_t>> applied =
        semantic::apply_delta(doc.tokens_data, delta->edits);
    if (!applied) {
      log::warn(
          kLanguageTokensLog, "semantic tokens: asking for all of them",
          {log::field("server", server.name), log::field("error", applied.error().to_string())});
      forget_tokens(doc);
      doc.tokens_wanted = true;
      return;
    }
    doc.tokens_result_id = std::move(delta->result_id);
    doc.tokens_data = std::move(*applied);
    data = doc.tokens_data;
  }
  // 4. What was stored serves the next delta; the colours need this text.
  documents::OpenDocument* document = tokens_document(w, asked.document);
  if (doc.version != asked.version || document == nullptr ||
      document->doc.edit_count != asked.revision) {
    return;
  }
  // 5. Decoding grows with the token count: never on the UI thread.
  w.io.run([data = std::move(data), provider = *caps.semantic_tokens, text = document->doc.text,
            encoding = server.caps.encoding, inbox = w.inbox, generation = w.generation,
            document = asked.document, revision = asked.revision, server = server.id] {
    auto box = std::make_unique<SemanticTokensDecoded>();
    box->generation = generation;
    box->document = document;
    box->revision = revision;
    box->server = server;
    semantic::TokenResult<std::vector<semantic::Token>> tokens = semantic::decode(data, provider);
    if (!tokens) {
      box->result = tokens.error().to_string();
    } else if (auto spans = semantic_ranges(text, *tokens, provider, encoding)) {
      box->result = std::move(*spans);
    } else {
      box->result = std::move(spans.error());
    }
    inbox.send(
        session::Message::seam(session::MessageKind::SemanticTokens, generation, std::move(box)));
  });
}

void LanguageSession::semantic_tokens_ready(LanguageWindow& w, SemanticTokensDecoded decoded) {
  // 1.
  documents::OpenDocument* document = tokens_document(w, decoded.document);
  if (document == nullptr || document->doc.edit_count != decoded.revision) return;
  // 2.
  if (!semantic_highlighting_on(w, *document)) return;
  // 3.
  Server* server = state_.server(decoded.server);
  if (server == nullptr || !server->client) return;
  // 4. The colours shown so far stay.
  if (auto* error = std::get_if<std::string>(&decoded.result)) {
    log::warn(kLanguageTokensLog, "semantic tokens refused",
              {log::field("path", document->path), log::field("error", *error)});
    const auto entry = server->docs.find(decoded.document);
    if (entry != server->docs.end()) forget_tokens(entry->second);
    return;
  }
  // 5.
  document->lang.tokens = documents::SemanticTokens{
      std::move(std::get<std::vector<documents::TokenSpan>>(decoded.result))};
  document->lang.tokens_server = server->id;
  ++document->generation;
}

}  // namespace vem::workbench::language
