#include "core/lsp/capabilities.h"

#include "core/lsp/types/json_access.h"
#include "core/unicode/utf8.h"

namespace vem::core::lsp {
namespace {

using types::array_at;
using types::member;

const json::Value kNull;

// True for the value true or any object.
bool offered(const json::Value& caps, std::string_view key) {
  const auto* value = member(caps, key);
  if (value == nullptr) return false;
  if (const bool* flag = value->if_bool()) return *flag;
  return value->if_object() != nullptr;
}

// A provider's own option: read only when the provider is an object.
bool option(const json::Value& caps, std::string_view provider, std::string_view key) {
  const auto* value = member(caps, provider);
  return value != nullptr && value->if_object() != nullptr && types::bool_at(*value, key);
}

std::optional<char32_t> single_char(const json::Value& value) {
  const auto* text = value.if_string();
  if (text == nullptr || text->empty()) return std::nullopt;
  const auto decoded = unicode::decode_utf8(*text, 0);
  if (decoded.length != text->size()) return std::nullopt;
  return decoded.scalar;
}

void append_chars(std::vector<char32_t>& out, const json::Array* array,
                  std::size_t limit = SIZE_MAX) {
  if (array == nullptr) return;
  for (const auto& element : *array) {
    if (out.size() >= limit) return;
    if (const auto c = single_char(element)) out.push_back(*c);
  }
}

void read_sync(const json::Value& caps, Capabilities& out) {
  const auto* sync = member(caps, "textDocumentSync");
  if (sync == nullptr) return;
  const auto kind_of = [](std::uint64_t k) {
    return k == 1 ? SyncKind::Full : k == 2 ? SyncKind::Incremental : SyncKind::None;
  };
  if (const auto k = sync->if_uint64()) {
    out.change = kind_of(*k);
    out.open_close = *k != 0;
    return;
  }
  if (sync->is_negative_integer() || sync->if_float() != nullptr) {
    out.open_close = true;
    return;
  }
  if (sync->if_object() == nullptr) return;
  if (const auto* change = member(*sync, "change")) {
    if (const auto k = change->if_uint64()) out.change = kind_of(*k);
  }
  out.open_close = types::bool_at(*sync, "openClose");
  if (const auto* save = member(*sync, "save")) {
    if (const bool* flag = save->if_bool()) {
      if (*flag) out.save = false;
    } else if (save->if_object() != nullptr) {
      out.save = types::bool_at(*save, "includeText");
    }
  }
}

}  // namespace

Capabilities Capabilities::from_initialize(const json::Value& result) {
  Capabilities out;
  out.raw = result;
  const auto* found = member(result, "capabilities");
  const json::Value& caps = found != nullptr && found->if_object() != nullptr ? *found : kNull;

  read_sync(caps, out);
  if (const auto* encoding = types::string_at(caps, "positionEncoding"))
    out.encoding = encoding_from_wire(*encoding);

  out.completion = offered(caps, "completionProvider");
  out.signature_help = offered(caps, "signatureHelpProvider");
  out.hover = offered(caps, "hoverProvider");
  out.definition = offered(caps, "definitionProvider");
  out.references = offered(caps, "referencesProvider");
  out.document_symbol = offered(caps, "documentSymbolProvider");
  out.workspace_symbol = offered(caps, "workspaceSymbolProvider");
  out.rename = offered(caps, "renameProvider");
  out.code_action = offered(caps, "codeActionProvider");
  out.formatting = offered(caps, "documentFormattingProvider");
  out.range_formatting = offered(caps, "documentRangeFormattingProvider");
  out.diagnostic = offered(caps, "diagnosticProvider");
  out.folding_range = offered(caps, "foldingRangeProvider");
  out.inlay_hint = offered(caps, "inlayHintProvider");
  out.code_lens = offered(caps, "codeLensProvider");
  out.call_hierarchy = offered(caps, "callHierarchyProvider");

  out.completion_resolve = option(caps, "completionProvider", "resolveProvider");
  out.prepare_rename = option(caps, "renameProvider", "prepareProvider");
  out.code_action_resolve = option(caps, "codeActionProvider", "resolveProvider");
  out.inlay_hint_resolve = option(caps, "inlayHintProvider", "resolveProvider");
  out.code_lens_resolve = option(caps, "codeLensProvider", "resolveProvider");
  out.inter_file_dependencies = option(caps, "diagnosticProvider", "interFileDependencies");

  if (const auto* provider = member(caps, "diagnosticProvider")) {
    if (const auto* id = types::string_at(*provider, "identifier")) out.diagnostic_identifier = *id;
  }
  if (const auto* provider = member(caps, "completionProvider"))
    append_chars(out.completion_triggers, array_at(*provider, "triggerCharacters"));
  if (const auto* provider = member(caps, "signatureHelpProvider")) {
    append_chars(out.signature_triggers, array_at(*provider, "triggerCharacters"));
    append_chars(out.signature_triggers, array_at(*provider, "retriggerCharacters"));
  }
  if (const auto* provider = member(caps, "documentOnTypeFormattingProvider");
      provider != nullptr && provider->if_object() != nullptr) {
    if (const auto* first = member(*provider, "firstTriggerCharacter")) {
      if (const auto c = single_char(*first)) out.on_type_triggers.push_back(*c);
    }
    append_chars(out.on_type_triggers, array_at(*provider, "moreTriggerCharacter"),
                 kMaxOnTypeTriggers);
  }
  if (const auto* provider = member(caps, "executeCommandProvider")) {
    if (const auto* commands = array_at(*provider, "commands")) {
      for (const auto& command : *commands) {
        if (const auto* text = command.if_string()) out.commands.push_back(*text);
      }
    }
  }
  if (const auto* provider = member(caps, "semanticTokensProvider"))
    out.semantic_tokens = semantic::Provider::from_options(*provider);
  out.file_operations = file_ops::FileOperations::from_capabilities(caps);
  return out;
}

}  // namespace vem::core::lsp
