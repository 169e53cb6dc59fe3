#pragma once

// What the language layer shows in the code editor widget, as plain records
// the document view hands in each frame: inlay hints, code lenses,
// diagnostics, the hover answer and the signature tip. Byte positions are
// UTF-8 offsets into the document text; char positions are the Document's.
// Also the pure text rules of the popups, shared by the widget and its tests.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "workbench/documents/doc_lang.h"

namespace vem::ui::editor {

using workbench::documents::Severity;

struct InlayHint {
  std::uint64_t pos = 0;  // bytes
  std::string label;
};

struct CodeLens {
  std::uint64_t pos = 0;             // bytes
  std::optional<std::string> title;  // once resolved
  bool unresolved = false;           // still waits for resolution
};

// Tag flags of a diagnostic.
inline constexpr std::uint8_t kTagUnnecessary = 1;
inline constexpr std::uint8_t kTagDeprecated = 2;

struct DiagPlace {
  std::string path;  // project-relative
  std::size_t line = 0;
  std::string message;
};

struct LangDiagnostic {
  std::uint64_t start = 0;  // bytes
  std::uint64_t end = 0;
  Severity severity = Severity::Error;
  std::uint8_t tags = 0;
  bool hidden = false;
  std::string message;
  std::optional<std::string> source;
  std::optional<std::string> code;
  std::vector<DiagPlace> related;
};

struct HoverAnswer {
  std::string text;
  std::optional<std::string> markdown;
  std::uint64_t pos = 0;  // chars
};

struct SignatureHelp {
  std::string label;
  std::optional<std::pair<std::size_t, std::size_t>> parameter;  // bytes inside the label
  std::string documentation;
  std::string parameter_documentation;
  std::size_t count = 1;
  std::size_t active = 0;
  std::uint64_t anchor = 0;  // chars: the caret position it was asked for
};

// The language state of the drawn document.
struct CodeLang {
  std::optional<std::vector<InlayHint>> hints;  // sorted by position
  std::optional<std::vector<CodeLens>> lenses;  // sorted by position
  std::uint64_t lens_stamp = 0;                 // changes whenever the lens list is replaced
  std::vector<LangDiagnostic> diagnostics;
  std::optional<HoverAnswer> hover;
  bool hover_offered = false;  // the document's server offers hover
  std::optional<SignatureHelp> signature;
};

// The hints with first <= position <= last, in order.
std::pair<std::size_t, std::size_t> hints_in(const std::vector<InlayHint>& hints,
                                             std::uint64_t first, std::uint64_t last);
// The indices of the lenses with first <= position <= last, in order.
std::pair<std::size_t, std::size_t> lenses_in(const std::vector<CodeLens>& lenses,
                                              std::uint64_t first, std::uint64_t last);

// The shown diagnostics touching [start, end], most severe first.
std::vector<const LangDiagnostic*> diagnostics_at(const std::vector<LangDiagnostic>& diagnostics,
                                                  std::uint64_t start, std::uint64_t end);

// The text of a hint annotation: a type hint (a label starting with ":")
// placed right after an identifier reads as that identifier and the label.
std::string hint_text(std::string_view line, std::size_t byte_in_line, std::string_view label);

// A completion item's detail as shown: its first line, trimmed, cut to 28
// characters with "…".
std::string completion_detail(std::string_view detail);
// The width in characters that a completion item needs.
std::size_t completion_item_width(std::string_view label, std::string_view detail);

// The first `count` characters of a text.
std::string_view first_chars(std::string_view text, std::size_t count);
std::size_t char_count(std::string_view text);

}  // namespace vem::ui::editor
