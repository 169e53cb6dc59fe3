#pragma once

// An open document's language-server state, as far as the document itself
// keeps it through edits and view switches. The language-feature layer owns
// what these records mean and fills them from its servers' answers; it may
// add fields, but the positions here are the ones every edit must carry.
// Diagnostics, semantic tokens, hints and lenses are positioned in bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/folding/fold_region.h"
#include "editor/syntax/highlight.h"
#include "workbench/documents/lang_ask.h"

namespace vem::workbench::documents {

enum class Severity : std::uint8_t { Error, Warning, Information, Hint };

struct Diag {
  std::uint64_t start = 0;  // bytes
  std::uint64_t end = 0;
  Severity severity = Severity::Error;
  std::string message;
  bool duplicate = false;  // an earlier one has the same line, range, severity and message

  friend bool operator==(const Diag&, const Diag&) = default;
};

// One semantic token as a byte span with its colour.
struct TokenSpan {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  editor::syntax::HighlightKind kind = editor::syntax::HighlightKind::Variable;

  friend bool operator==(const TokenSpan&, const TokenSpan&) = default;
};

// A document's semantic tokens, sorted by start and not overlapping.
struct SemanticTokens {
  std::vector<TokenSpan> tokens;
};

// An inlay hint or a code lens: a label at a byte position.
struct ByteMark {
  std::uint64_t pos = 0;
  std::string label;

  friend bool operator==(const ByteMark&, const ByteMark&) = default;
};

struct SignatureTip {
  std::string label;
};

struct Hover {
  std::string text;
  std::uint64_t pos = 0;  // chars
};

struct ItemEdit {
  std::uint64_t start = 0;  // chars
  std::uint64_t end = 0;
  std::string text;
};

// One completion item from a language server.
struct ServerItem {
  std::string label;
  std::string detail;
  std::string filter;  // lower-case
  std::string sort;
  std::string text;  // to insert
  bool snippet = false;
  std::optional<std::uint64_t> start;  // chars; where the replaced range begins
  std::vector<ItemEdit> additional;
  std::optional<std::string> data;  // for a resolve request
};

// The server's answer to a completion request.
struct ServerList {
  std::vector<ServerItem> items;
  std::vector<std::size_t> order;  // indices into items of the labels on show
  std::uint64_t pos = 0;           // chars; where it was requested
  std::uint64_t byte = 0;          // the same, in bytes
  bool incomplete = false;
};

struct CompletionServer {
  std::vector<char32_t> triggers;  // trigger characters
};

// A completion request for the language-feature layer; a newer one replaces
// one that was not sent yet.
struct CompletionRequest {
  bool explicit_request = false;
};

// What a resolve request needs of the last accepted server item.
struct ResolveData {
  std::string data;
  std::uint64_t revision = 0;
  std::uint64_t start = 0;  // chars
};

struct DocLang {
  std::vector<Diag> diagnostics;
  std::optional<SemanticTokens> tokens;
  // The server's folding regions, sorted by start and, for one start, by
  // decreasing end; none until the server answers.
  std::optional<std::vector<editor::folding::FoldRegion>> folds;
  std::optional<std::vector<ByteMark>> hints;
  std::optional<std::vector<ByteMark>> lenses;
  // The bound view's popups.
  std::optional<SignatureTip> signature;
  std::optional<Hover> hover;
  std::optional<ServerList> server_list;
  std::optional<CompletionServer> completion_server;
  std::optional<CompletionRequest> completion_request;
  std::optional<ResolveData> resolve;
  // What the editor views asked for, in order; drained by the language layer.
  std::vector<Ask> requests;
};

}  // namespace vem::workbench::documents
