#pragma once

// An open document's language-server state, as far as the document itself
// keeps it through edits and view switches. The language-feature layer owns
// what these records mean and fills them from its servers' answers; it may
// add fields, but the positions here are the ones every edit must carry.
// Diagnostics, semantic tokens, hints and lenses are positioned in bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/json/value.h"
#include "core/lsp/position_encoding.h"
#include "editor/folding/fold_region.h"
#include "editor/syntax/highlight.h"
#include "workbench/documents/lang_ask.h"

namespace vem::workbench::documents {

enum class Severity : std::uint8_t { Error, Warning, Information, Hint };

// A place a diagnostic points to elsewhere in the project, with the server's
// words about it. The position is the server's, unconverted, in its unit.
struct DiagRelated {
  std::string path;  // project-relative
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  core::lsp::PositionEncoding encoding = core::lsp::PositionEncoding::Utf16;
  std::string message;  // at most 500 characters

  friend bool operator==(const DiagRelated&, const DiagRelated&) = default;
};

// Tag bits of a diagnostic.
inline constexpr std::uint8_t kDiagUnnecessary = 1;
inline constexpr std::uint8_t kDiagDeprecated = 2;

struct Diag {
  std::uint64_t start = 0;  // bytes
  std::uint64_t end = 0;
  Severity severity = Severity::Error;
  std::string message;
  bool duplicate = false;  // an earlier one has the same line, range, severity and message
  std::optional<std::string> code{};
  std::optional<std::string> source{};
  std::optional<std::string> link{};  // a web address only
  std::uint8_t tags = 0;              // kDiagUnnecessary, kDiagDeprecated
  std::vector<DiagRelated> related{};
  // The diagnostic as the server sent it, for the context of code actions.
  core::json::Value data{};
  std::uint64_t server = 0;  // the language server it came from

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

// One signature of a signature-help answer as the tip keeps it.
struct SignatureEntry {
  std::string label;
  // The active parameter inside the label, as byte offsets.
  std::optional<std::pair<std::size_t, std::size_t>> parameter_range{};
  std::string documentation{};
  std::string parameter_docs{};

  friend bool operator==(const SignatureEntry&, const SignatureEntry&) = default;
};

// The signature-help tip at the caret: every signature offered, the shown
// one's index, and a copy of the shown one.
struct SignatureTip {
  std::string label;
  std::optional<std::pair<std::size_t, std::size_t>> parameter_range{};
  std::string documentation{};
  std::string parameter_docs{};
  std::vector<SignatureEntry> signatures{};
  std::size_t active = 0;
  std::uint64_t pos = 0;  // chars: the caret it was asked for

  // Shows the next (+1) or previous (-1) signature, wrapping around; false
  // when there are fewer than two.
  bool step(std::int64_t by);

  friend bool operator==(const SignatureTip&, const SignatureTip&) = default;
};

struct Hover {
  std::string text;
  std::uint64_t pos = 0;                  // chars
  std::optional<std::string> markdown{};  // the same text as Markdown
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

// What the document's language servers offer it, as the last document sync
// found: the editor offers these features and triggers only while they are on.
struct LangFeatures {
  bool completion = false;
  std::vector<char32_t> completion_triggers;
  bool signature_help = false;
  std::vector<char32_t> signature_triggers;
  bool hover = false;
  bool definition = false;
  std::vector<char32_t> on_type_triggers;

  friend bool operator==(const LangFeatures&, const LangFeatures&) = default;
};

struct DocLang {
  // Every server's diagnostics, each stamped with its server.
  std::vector<Diag> diagnostics;
  std::optional<SemanticTokens> tokens;
  std::optional<std::uint64_t> tokens_server;  // the server the tokens came from
  // The server's folding regions, sorted by start and, for one start, by
  // decreasing end; none until the server answers.
  std::optional<std::vector<editor::folding::FoldRegion>> folds;
  std::optional<std::vector<ByteMark>> hints;
  std::optional<std::uint64_t> hints_server;
  std::optional<std::vector<ByteMark>> lenses;
  std::optional<std::uint64_t> lenses_server;
  LangFeatures features;
  // The bound view's popups.
  std::optional<SignatureTip> signature;
  std::optional<Hover> hover;
  std::optional<ServerList> server_list;
  std::optional<CompletionServer> completion_server;
  std::optional<CompletionRequest> completion_request;
  std::optional<ResolveData> resolve;
  // What the editor views asked for, in order; drained by the language layer.
  std::vector<Ask> requests;

  // Replaces the diagnostics this server gave the document by `list`, each
  // stamped with the server; an empty list removes them. Other servers'
  // diagnostics stay.
  void set_diagnostics(std::uint64_t server, std::vector<Diag> list);
  // Forgets what the server gave the document: its diagnostics, and the
  // tokens, hints and lenses stamped with it. Folding regions from a server
  // are dropped whatever server they came from.
  void forget_server(std::uint64_t server);
};

}  // namespace vem::workbench::documents
