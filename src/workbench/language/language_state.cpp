#include "workbench/language/language_state.h"

#include <algorithm>

namespace vem::workbench::language {

namespace lsp = core::lsp;

void OpenDoc::want_everything() {
  diag_wanted = true;
  tokens_wanted = true;
  folding.wanted = true;
  hints.wanted = true;
  lenses.wanted = true;
}

Server Server::from_resolved(std::uint64_t id, lsp::servers::Resolved resolved) {
  Server server;
  server.id = id;
  server.name = std::move(resolved.name);
  server.languages = std::move(resolved.languages);
  if (auto* launch = std::get_if<lsp::Launch>(&resolved.launch)) {
    server.launch = std::move(*launch);
    server.state = server_state::NotStarted{};
  } else {
    server.state = server_state::Missing{std::get<std::string>(std::move(resolved.launch))};
  }
  return server;
}

bool Server::serves(std::string_view language) const {
  return std::find(languages.begin(), languages.end(), language) != languages.end();
}

const lsp::Capabilities& Server::caps_for(std::uint64_t document) const {
  const auto merged = doc_caps.find(document);
  return merged != doc_caps.end() ? merged->second : caps;
}

void Server::recompute_caps_of(const DocRef& document) {
  if (!docs.contains(document.id)) return;
  const bool keyed = std::any_of(registrations.begin(), registrations.end(), [](const auto& r) {
    return lsp::registration::provider_key(r.method).has_value();
  });
  if (!keyed) {
    doc_caps.erase(document.id);
    return;
  }
  lsp::Capabilities merged = lsp::Capabilities::from_initialize(lsp::registration::merged(
      caps.raw, registrations, document.language, document.path.string()));
  // Registrations add features; they never change how the document is kept
  // in sync, in which unit columns are counted, or what is executed.
  merged.encoding = caps.encoding;
  merged.change = caps.change;
  merged.open_close = caps.open_close;
  merged.save = caps.save;
  merged.commands = caps.commands;
  merged.file_operations = caps.file_operations;
  doc_caps.insert_or_assign(document.id, std::move(merged));
}

void Server::recompute_caps(const std::vector<DocRef>& documents) {
  doc_caps.clear();
  for (const DocRef& document : documents)
    recompute_caps_of(document);
}

std::optional<std::uint64_t> Server::request(std::string_view method, core::json::Value params,
                                             Pending kind) {
  if (!client) return std::nullopt;
  const std::uint64_t id = client->request(method, std::move(params));
  pending.insert_or_assign(id, std::move(kind));
  return id;
}

Server* Languages::server(std::uint64_t id) {
  for (Server& server : servers) {
    if (server.id == id) return &server;
  }
  return nullptr;
}

const Server* Languages::server(std::uint64_t id) const {
  for (const Server& server : servers) {
    if (server.id == id) return &server;
  }
  return nullptr;
}

}  // namespace vem::workbench::language
