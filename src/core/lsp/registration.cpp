#include "core/lsp/registration.h"

#include <array>
#include <utility>

#include "core/lsp/types/json_access.h"
#include "core/lsp/uri.h"
#include "core/unicode/utf8.h"

namespace vem::core::lsp::registration {
namespace {

using types::member;

constexpr std::string_view kWatchedFiles = "workspace/didChangeWatchedFiles";

constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kProviderKeys{{
    {"textDocument/completion", "completionProvider"},
    {"textDocument/hover", "hoverProvider"},
    {"textDocument/signatureHelp", "signatureHelpProvider"},
    {"textDocument/definition", "definitionProvider"},
    {"textDocument/references", "referencesProvider"},
    {"textDocument/documentSymbol", "documentSymbolProvider"},
    {"workspace/symbol", "workspaceSymbolProvider"},
    {"textDocument/codeAction", "codeActionProvider"},
    {"textDocument/codeLens", "codeLensProvider"},
    {"textDocument/formatting", "documentFormattingProvider"},
    {"textDocument/rangeFormatting", "documentRangeFormattingProvider"},
    {"textDocument/onTypeFormatting", "documentOnTypeFormattingProvider"},
    {"textDocument/rename", "renameProvider"},
    {"textDocument/foldingRange", "foldingRangeProvider"},
    {"textDocument/semanticTokens", "semanticTokensProvider"},
    {"textDocument/inlayHint", "inlayHintProvider"},
    {"textDocument/diagnostic", "diagnosticProvider"},
    {"textDocument/prepareCallHierarchy", "callHierarchyProvider"},
}};

void read_watchers(const std::string& id, const json::Value* options, Parsed& out) {
  const auto* watchers = options == nullptr ? nullptr : types::array_at(*options, "watchers");
  if (watchers == nullptr) return;
  std::size_t read = 0;
  for (const auto& entry : *watchers) {
    if (read++ == kMaxWatchers) break;
    if (entry.if_object() == nullptr) continue;
    std::uint8_t kind = kCreated | kChanged | kDeleted;
    if (const auto* value = member(entry, "kind")) {
      if (const auto number = value->if_uint64()) kind = static_cast<std::uint8_t>(*number & 7);
    }
    const auto* pattern_value = member(entry, "globPattern");
    if (pattern_value == nullptr) continue;
    std::optional<std::filesystem::path> base;
    const std::string* pattern = pattern_value->if_string();
    if (pattern == nullptr) {
      if (pattern_value->if_object() == nullptr) continue;
      const auto* base_value = member(*pattern_value, "baseUri");
      if (base_value == nullptr) continue;
      if (const auto* text = base_value->if_string()) {
        base = uri::to_path(*text);
      } else if (const auto* inner = types::string_at(*base_value, "uri")) {
        base = uri::to_path(*inner);
      }
      pattern = types::string_at(*pattern_value, "pattern");
      if (!base || pattern == nullptr) continue;
    }
    auto glob = LspGlob::compile(*pattern);
    if (!glob) continue;
    out.watchers.push_back(Watcher{id, std::move(*glob), std::move(base), kind});
  }
}

json::Value without_selector(const json::Object& options) {
  json::Object rest;
  for (const auto& entry : options) {
    if (entry.key != "documentSelector") rest.add(entry.key, entry.value);
  }
  if (rest.empty()) return json::Value(true);
  return json::Value(std::move(rest));
}

}  // namespace

std::optional<DocumentFilter> DocumentFilter::parse(const json::Value& element) {
  DocumentFilter filter;
  if (element.if_object() == nullptr) return filter;
  if (const auto* pattern = types::string_at(element, "pattern")) {
    filter.pattern = LspGlob::compile(*pattern);
    if (!filter.pattern) return std::nullopt;
  }
  if (const auto* language = types::string_at(element, "language")) filter.language = *language;
  if (const auto* scheme = types::string_at(element, "scheme")) filter.scheme = *scheme;
  return filter;
}

bool DocumentFilter::matches(std::string_view language_id, std::string_view absolute_path) const {
  if (language && *language != language_id) return false;
  if (scheme && *scheme != "file") return false;
  if (pattern && !pattern->matches(absolute_path)) return false;
  return true;
}

std::optional<std::string_view> provider_key(std::string_view method) {
  for (const auto& [name, key] : kProviderKeys) {
    if (name == method) return key;
  }
  return std::nullopt;
}

Parsed parse_register(const json::Value& params) {
  Parsed out;
  const auto* entries = types::array_at(params, "registrations");
  if (entries == nullptr) return out;
  std::size_t read = 0;
  for (const auto& entry : *entries) {
    if (read++ == kMaxRegistrations) break;
    const auto* id = types::string_at(entry, "id");
    const auto* method = types::string_at(entry, "method");
    if (id == nullptr || method == nullptr) continue;
    const auto* options = member(entry, "registerOptions");
    if (*method == kWatchedFiles) {
      read_watchers(*id, options, out);
      out.registrations.push_back(Registration{*id, *method, std::nullopt, json::Value()});
      continue;
    }
    if (!provider_key(*method) && *method != "workspace/didChangeWorkspaceFolders" &&
        *method != "workspace/didChangeConfiguration") {
      out.ignored.emplace_back(std::string_view(*method).substr(
          0, unicode::byte_offset_of_scalar(*method, kIgnoredMethodChars)));
      continue;
    }
    Registration registration{*id, *method, std::nullopt, json::Value(true)};
    if (options != nullptr && options->if_object() != nullptr) {
      if (const auto* selector = types::array_at(*options, "documentSelector")) {
        std::vector<DocumentFilter> filters;
        for (const auto& element : *selector) {
          if (auto filter = DocumentFilter::parse(element)) filters.push_back(std::move(*filter));
        }
        registration.selector = std::move(filters);
      }
      registration.options = without_selector(*options->if_object());
    }
    out.registrations.push_back(std::move(registration));
  }
  return out;
}

std::vector<std::string> parse_unregister(const json::Value& params) {
  std::vector<std::string> ids;
  const auto* list = member(params, "unregisterations");
  if (list == nullptr) list = member(params, "unregistrations");
  const auto* array = list == nullptr ? nullptr : list->if_array();
  if (array == nullptr) return ids;
  for (const auto& element : *array) {
    if (const auto* id = types::string_at(element, "id")) ids.push_back(*id);
  }
  return ids;
}

json::Value merged(const json::Value& raw, const std::vector<Registration>& registrations,
                   std::string_view language_id, std::string_view absolute_path) {
  const auto* found = member(raw, "capabilities");
  json::Value capabilities = found != nullptr ? *found : json::Value(json::Object());
  if (const auto* object = capabilities.if_object()) {
    json::Object current = *object;
    for (const auto& registration : registrations) {
      const auto key = provider_key(registration.method);
      if (!key) continue;
      if (registration.selector) {
        bool applies = false;
        for (const auto& filter : *registration.selector) {
          if (filter.matches(language_id, absolute_path)) {
            applies = true;
            break;
          }
        }
        if (!applies) continue;
      }
      json::Object next;
      for (const auto& entry : current) {
        if (entry.key != *key) next.add(entry.key, entry.value);
      }
      next.add(std::string(*key), registration.options);
      current = std::move(next);
    }
    capabilities = json::Value(std::move(current));
  }
  json::Object out;
  out.add("capabilities", std::move(capabilities));
  return json::Value(std::move(out));
}

}  // namespace vem::core::lsp::registration
