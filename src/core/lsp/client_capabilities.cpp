#include "core/lsp/client_capabilities.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace vem::core::lsp {
namespace {

using Entry = std::pair<std::string_view, json::Value>;

json::Value obj(std::initializer_list<Entry> entries) {
  json::Object object;
  for (const auto& [key, value] : entries)
    object.add(std::string(key), value);
  return json::Value(std::move(object));
}

json::Value texts(std::initializer_list<std::string_view> items) {
  json::Array array;
  for (const auto item : items)
    array.emplace_back(item);
  return json::Value(std::move(array));
}

json::Value dynamic() {
  return obj({{"dynamicRegistration", true}});
}

json::Value tag_support() {
  return obj({{"valueSet", json::Value(json::Array{1, 2})}});
}

json::Value text_document() {
  const auto markup = [] { return texts({"markdown", "plaintext"}); };
  return obj({
      {"synchronization", obj({{"dynamicRegistration", false}, {"didSave", true}})},
      {"publishDiagnostics", obj({{"relatedInformation", true},
                                  {"versionSupport", true},
                                  {"tagSupport", tag_support()},
                                  {"codeDescriptionSupport", true},
                                  {"dataSupport", true}})},
      {"diagnostic", obj({{"dynamicRegistration", true},
                          {"relatedDocumentSupport", false},
                          {"relatedInformation", true},
                          {"tagSupport", tag_support()},
                          {"codeDescriptionSupport", true},
                          {"dataSupport", true}})},
      {"completion",
       obj({{"dynamicRegistration", true},
            {"contextSupport", true},
            {"completionItem",
             obj({{"snippetSupport", true},
                  {"documentationFormat", markup()},
                  {"insertReplaceSupport", false},
                  {"resolveSupport", obj({{"properties", texts({"documentation", "detail",
                                                                "additionalTextEdits"})}})}})}})},
      {"hover", obj({{"dynamicRegistration", true}, {"contentFormat", markup()}})},
      {"signatureHelp", obj({{"dynamicRegistration", true},
                             {"signatureInformation",
                              obj({{"documentationFormat", markup()},
                                   {"parameterInformation", obj({{"labelOffsetSupport", true}})},
                                   {"activeParameterSupport", true}})}})},
      {"definition", obj({{"dynamicRegistration", true}, {"linkSupport", true}})},
      {"references", dynamic()},
      {"documentSymbol",
       obj({{"dynamicRegistration", true}, {"hierarchicalDocumentSymbolSupport", true}})},
      {"rename", obj({{"dynamicRegistration", true}, {"prepareSupport", true}})},
      {"codeAction",
       obj({{"dynamicRegistration", true},
            {"codeActionLiteralSupport",
             obj({{"codeActionKind",
                   obj({{"valueSet", texts({"", "quickfix", "refactor", "refactor.extract",
                                            "refactor.inline", "refactor.rewrite", "source",
                                            "source.organizeImports", "source.fixAll"})}})}})},
            {"resolveSupport", obj({{"properties", texts({"edit"})}})}})},
      {"formatting", dynamic()},
      {"rangeFormatting", dynamic()},
      {"foldingRange",
       obj({{"dynamicRegistration", true},
            {"rangeLimit", 20000},
            {"lineFoldingOnly", true},
            {"foldingRangeKind", obj({{"valueSet", texts({"comment", "imports", "region"})}})},
            {"foldingRange", obj({{"collapsedText", false}})}})},
      {"inlayHint", dynamic()},
      {"codeLens", dynamic()},
      {"semanticTokens",
       obj({{"dynamicRegistration", true},
            {"requests", obj({{"range", false}, {"full", obj({{"delta", true}})}})},
            {"tokenTypes",
             texts({"namespace",     "type",      "class",    "enum",     "interface",  "struct",
                    "typeParameter", "parameter", "variable", "property", "enumMember", "event",
                    "function",      "method",    "macro",    "keyword",  "modifier",   "comment",
                    "string",        "number",    "regexp",   "operator", "decorator",  "label"})},
            {"tokenModifiers",
             texts({"declaration", "definition", "readonly", "static", "deprecated", "abstract",
                    "async", "modification", "documentation", "defaultLibrary"})},
            {"formats", texts({"relative"})},
            {"overlappingTokenSupport", false},
            {"multilineTokenSupport", false},
            {"serverCancelSupport", true},
            {"augmentsSyntaxTokens", true}})},
  });
}

json::Value workspace() {
  const auto refresh = [] { return obj({{"refreshSupport", true}}); };
  return obj({
      {"applyEdit", true},
      {"workspaceEdit", obj({{"documentChanges", true}})},
      {"configuration", true},
      {"workspaceFolders", true},
      {"symbol", dynamic()},
      {"didChangeWatchedFiles",
       obj({{"dynamicRegistration", true}, {"relativePatternSupport", true}})},
      {"didChangeConfiguration", dynamic()},
      {"diagnostics", refresh()},
      {"semanticTokens", refresh()},
      {"inlayHint", refresh()},
      {"codeLens", refresh()},
      {"foldingRange", refresh()},
  });
}

}  // namespace

json::Value client_capabilities() {
  return obj({
      {"general", obj({{"positionEncodings", texts({"utf-8", "utf-32", "utf-16"})}})},
      {"textDocument", text_document()},
      {"window", obj({{"workDoneProgress", true}})},
      {"workspace", workspace()},
  });
}

}  // namespace vem::core::lsp
