// The requests the editor views queue on an open document while the user
// points and types (hover, signature help), sent once per tick after the
// documents are in sync, and their answers, which land in the document only
// when its text, and for signature help its caret, are still those asked
// about. A newer request of a kind cancels the older one while it waits.

#include "core/lsp/types/hover.h"
#include "workbench/language/checked_positions.h"
#include "workbench/language/language_session.h"

namespace vem::workbench::language {

namespace lsp = core::lsp;
namespace docs = documents;

namespace {

core::json::Value caret_params(const std::string& uri, core::json::Value position) {
  core::json::Object text_document;
  text_document.add("uri", core::json::Value(uri));
  core::json::Object params;
  params.add("textDocument", core::json::Value(std::move(text_document)));
  params.add("position", std::move(position));
  return core::json::Value(std::move(params));
}

docs::OpenDocument* caret_document(LanguageWindow& w, std::uint64_t id) {
  for (docs::OpenDocument& document : w.documents.docs()) {
    if (document.id == id) return &document;
  }
  return nullptr;
}

// The caret when the document has one empty selection.
std::optional<std::size_t> single_caret(const docs::OpenDocument& document) {
  const auto& ranges = document.doc.selection.ranges();
  if (ranges.size() != 1 || !ranges.front().empty()) return std::nullopt;
  return ranges.front().head;
}

}  // namespace

void LanguageSession::send_asks(LanguageWindow& w) {
  for (docs::OpenDocument& document : w.documents.docs()) {
    std::vector<docs::Ask> asks = std::exchange(document.lang.requests, {});
    for (const docs::Ask& ask : asks) {
      if (const auto* hover = std::get_if<docs::AskHover>(&ask)) {
        ask_hover(w, document, hover->pos);
      } else if (std::holds_alternative<docs::AskSignature>(ask)) {
        ask_signature(w, document);
      } else if (const auto* step = std::get_if<docs::AskStepSignature>(&ask)) {
        if (document.lang.signature && document.lang.signature->step(step->step)) {
          ++document.generation;
        }
      }
      // Running and resolving code lenses need the lens commands and data
      // that the code-lens answers will keep; the lens marks held now carry
      // neither, so those asks find nothing to do.
    }
  }
}

namespace {

// The first running server that has the document open and offers what
// `offers` asks of its capabilities for it.
template <typename F>
Server* server_for(Languages& state, std::uint64_t document, F offers) {
  for (Server& server : state.servers) {
    if (!server.running() || !server.client || !server.docs.contains(document)) continue;
    if (offers(server.caps_for(document))) return &server;
  }
  return nullptr;
}

void cancel_slot(Languages& state, std::optional<std::pair<std::uint64_t, std::uint64_t>>& slot) {
  const auto previous = std::exchange(slot, std::nullopt);
  if (!previous) return;
  Server* server = state.server(previous->first);
  if (server == nullptr || server->pending.erase(previous->second) == 0) return;
  if (server->client) server->client->cancel(previous->second);
}

}  // namespace

void LanguageSession::ask_hover(LanguageWindow& w, docs::OpenDocument& document,
                                std::uint64_t pos) {
  (void)w;
  Server* server =
      server_for(state_, document.id, [](const lsp::Capabilities& caps) { return caps.hover; });
  if (server == nullptr) return;
  cancel_slot(state_, state_.hover_request);
  const OpenDoc& doc = server->docs.at(document.id);
  const std::optional<std::uint64_t> id = server->request(
      "textDocument/hover",
      caret_params(doc.uri, server_position(document.doc.text, pos, server->caps.encoding)),
      pending::Hover{document.id, document.doc.edit_count, pos});
  if (id) state_.hover_request = std::make_pair(server->id, *id);
}

void LanguageSession::ask_signature(LanguageWindow& w, docs::OpenDocument& document) {
  (void)w;
  Server* server = server_for(state_, document.id,
                              [](const lsp::Capabilities& caps) { return caps.signature_help; });
  if (server == nullptr) return;
  cancel_slot(state_, state_.signature_request);
  const std::optional<std::size_t> caret = single_caret(document);
  if (!caret) {
    if (document.lang.signature) {
      document.lang.signature.reset();
      ++document.generation;
    }
    return;
  }
  const OpenDoc& doc = server->docs.at(document.id);
  const std::optional<std::uint64_t> id = server->request(
      "textDocument/signatureHelp",
      caret_params(doc.uri, server_position(document.doc.text, *caret, server->caps.encoding)),
      pending::SignatureHelp{document.id, document.doc.edit_count, *caret});
  if (id) state_.signature_request = std::make_pair(server->id, *id);
}

void LanguageSession::hover_answer(LanguageWindow& w, const pending::Hover& asked,
                                   std::variant<core::json::Value, std::string> result) {
  docs::OpenDocument* document = caret_document(w, asked.document);
  const auto* value = std::get_if<core::json::Value>(&result);
  if (document == nullptr || value == nullptr || document->doc.edit_count != asked.revision) return;
  std::optional<std::string> text = lsp::types::hover(*value);
  if (!text) return;  // the hover shown stays
  document->lang.hover =
      docs::Hover{std::move(*text), asked.pos, lsp::types::hover_markdown(*value)};
  ++document->generation;
}

void LanguageSession::signature_answer(LanguageWindow& w, const pending::SignatureHelp& asked,
                                       std::variant<core::json::Value, std::string> result) {
  docs::OpenDocument* document = caret_document(w, asked.document);
  if (document == nullptr || document->doc.edit_count != asked.revision) return;
  if (single_caret(*document) != asked.caret) return;
  // An error answer counts as no signature: the tip closes.
  lsp::types::SignatureHelp help;
  if (const auto* value = std::get_if<core::json::Value>(&result)) {
    help = lsp::types::signatures(*value);
  }
  std::size_t active = help.active;
  const std::optional<docs::SignatureTip>& shown = document->lang.signature;
  // A signature the user stepped to stays while the list keeps its length.
  if (shown && shown->signatures.size() == help.signatures.size() && help.signatures.size() >= 2) {
    active = shown->active;
  }
  std::optional<docs::SignatureTip> tip;
  if (active < help.signatures.size()) {
    tip.emplace();
    for (lsp::types::Signature& signature : help.signatures) {
      tip->signatures.push_back(docs::SignatureEntry{std::move(signature.label),
                                                     signature.active_parameter,
                                                     std::move(signature.signature_documentation),
                                                     std::move(signature.parameter_documentation)});
    }
    tip->active = active;
    const docs::SignatureEntry& entry = tip->signatures[active];
    tip->label = entry.label;
    tip->parameter_range = entry.parameter_range;
    tip->documentation = entry.documentation;
    tip->parameter_docs = entry.parameter_docs;
    tip->pos = asked.caret;
  }
  if (tip == document->lang.signature) return;
  document->lang.signature = std::move(tip);
  ++document->generation;
}

}  // namespace vem::workbench::language
