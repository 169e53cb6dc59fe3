#include "workbench/documents/open_document.h"

#include <algorithm>
#include <filesystem>

#include "editor/syntax/overlay.h"
#include "editor/syntax/rope_source.h"

namespace vem::workbench::documents {

namespace {

namespace doc_ns = editor::document;
namespace syn = editor::syntax;

std::string name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<syn::Language> detect_language(const std::string& path, const doc_ns::Document& doc) {
  std::optional<syn::Language> language = syn::Language::from_path(std::filesystem::path(path));
  if (!language) language = syn::Language::from_first_line(doc.line_text(0));
  return language;
}

std::optional<syn::ts::Syntax> parse_whole(syn::Language language, const doc_ns::Document& doc) {
  return syn::ts::Syntax::create(language, syn::RopeSource(doc.text));
}

}  // namespace

std::span<const char32_t> quotes_of(syn::Language language) {
  switch (language.value()) {
    case syn::Language::TypeScript:
    case syn::Language::Tsx:
    case syn::Language::JavaScript:
    case syn::Language::Bash:
    case syn::Language::Go:
    case syn::Language::Markdown:
      return doc_ns::kBacktickQuotes;
    case syn::Language::Rust:
      return doc_ns::kDoubleQuoteOnly;
    default:
      return doc_ns::kDefaultQuotes;
  }
}

Loaded Loaded::build(const std::string& path, std::string_view text, bool bom,
                     core::workspace::FileVersion version, std::uint64_t tab_size,
                     bool insert_spaces) {
  Loaded loaded;
  loaded.doc = doc_ns::Document::from_disk(text);
  doc_ns::Document& doc = loaded.doc;
  doc.tab_size = tab_size == 0 ? 1 : tab_size;
  if (std::optional<doc_ns::Indent> found = doc.detect_indent()) {
    doc.indent = *found;
  } else if (insert_spaces) {
    doc.indent = doc_ns::Indent::Spaces{static_cast<std::uint32_t>(doc.tab_size)};
  } else {
    doc.indent = doc_ns::Indent::Tabs{};
  }
  loaded.language = detect_language(path, doc);
  if (loaded.language) {
    doc.quotes = quotes_of(*loaded.language);
    loaded.syntax = parse_whole(*loaded.language, doc);
  }
  doc.text_edits.clear();
  doc.char_edits.clear();
  loaded.version = std::move(version);
  loaded.bom = bom;
  return loaded;
}

OpenDocument::OpenDocument(std::string path_in, Loaded loaded)
    : id(NEXT_ID.fetch_add(1, std::memory_order_relaxed)),
      path(std::move(path_in)),
      name(name_of(path)),
      doc(std::move(loaded.doc)),
      language(loaded.language),
      version(std::move(loaded.version)),
      encoding(loaded.encoding),
      bom(loaded.bom),
      fallback(loaded.fallback),
      parse_(std::move(loaded.syntax)) {}

// ---- views ----

void OpenDocument::add_view(ViewId view) {
  if (!bound_view) {
    bound_view = view;
    return;
  }
  ViewSlot slot;
  slot.selection = editor::selection::Selection({doc.selection.primary()}, 0);
  slot.folds = folds;
  slot.top_line = top_line;
  slot.scroll_to = top_line;
  slots.emplace_back(view, std::move(slot));
}

void OpenDocument::bind(ViewId view) {
  if (bound_view == view) return;
  auto it = std::find_if(slots.begin(), slots.end(),
                         [&](const auto& entry) { return entry.first == view; });
  if (it == slots.end()) return;
  ViewSlot slot = std::move(it->second);
  if (it != slots.end() - 1) *it = std::move(slots.back());
  slots.pop_back();
  swap_slot(slot);
  if (bound_view) slots.emplace_back(*bound_view, std::move(slot));
  bound_view = view;
}

std::size_t OpenDocument::remove_view(ViewId view) {
  if (bound_view == view) {
    if (slots.empty()) {
      bound_view.reset();
    } else {
      auto [incoming, slot] = std::move(slots.back());
      slots.pop_back();
      swap_slot(slot);
      completion.reset();
      bound_view = incoming;
    }
  } else {
    std::erase_if(slots, [&](const auto& entry) { return entry.first == view; });
  }
  return views().size();
}

std::vector<ViewId> OpenDocument::views() const {
  std::vector<ViewId> list;
  list.reserve(slots.size() + 1);
  if (bound_view) list.push_back(*bound_view);
  for (const auto& [view, slot] : slots)
    list.push_back(view);
  return list;
}

void OpenDocument::swap_slot(ViewSlot& slot) {
  std::swap(find_scope, slot.find_scope);
  std::swap(scroll_to, slot.scroll_to);
  std::swap(top_line, slot.top_line);
  std::swap(reveal, slot.reveal);
  std::swap(folds, slot.folds);
  std::swap(snippet, slot.snippet);
  slot.selection = doc.swap_selection(slot.selection);
  std::swap(lang.signature, slot.popups.signature);
  std::swap(lang.hover, slot.popups.hover);
  std::swap(lang.server_list, slot.popups.server_list);
  std::swap(completion, slot.popups.completion);
}

// ---- parsing and highlighting ----

std::optional<syn::ts::ParseRequest> OpenDocument::start_parse() {
  return parse_.start_parse(std::make_unique<syn::RopeSource>(doc.text));
}

void OpenDocument::finish_parse(syn::ts::ParseResult result) {
  if (parse_.finish_parse(std::move(result))) ++generation;
}

std::vector<syn::Span> OpenDocument::highlights(std::uint64_t first_line, std::uint64_t end_line) {
  const std::uint64_t lines = doc.len_lines();
  first_line = std::min(first_line, lines);
  end_line = std::min(end_line, lines);
  const syn::RopeSource source(doc.text);
  std::vector<syn::Span> spans = parse_.highlights(source, first_line, end_line);
  if (!lang.tokens || first_line >= end_line) return spans;
  // The semantic tokens of the same lines, in chars like the tree's spans.
  const std::uint64_t first_byte = doc.text.line_to_byte(first_line);
  const std::uint64_t end_byte =
      end_line >= lines ? doc.text.len_bytes() : doc.text.line_to_byte(end_line);
  std::vector<syn::Span> tokens;
  for (const TokenSpan& token : lang.tokens->tokens) {
    if (token.end <= first_byte || token.start >= end_byte) continue;
    const std::uint64_t start = doc.text.byte_to_char(std::max(token.start, first_byte));
    const std::uint64_t end = doc.text.byte_to_char(std::min(token.end, end_byte));
    if (start < end) tokens.push_back(syn::Span{start, end, token.kind});
  }
  return syn::overlay(spans, tokens);
}

// ---- the file ----

void OpenDocument::reset_syntax(std::optional<syn::Language> new_language) {
  language = new_language;
  // A parse still out for the old syntax is called off with its state; its
  // answer no longer matches the new state and is dropped.
  std::optional<syn::ts::Syntax> syntax;
  if (language) {
    doc.quotes = quotes_of(*language);
    syntax = parse_whole(*language, doc);
  }
  parse_ = syn::ts::ParseState(std::move(syntax));
}

void OpenDocument::set_path(std::string new_path) {
  path = std::move(new_path);
  name = name_of(path);
  const std::optional<syn::Language> detected = detect_language(path, doc);
  if (detected != language) reset_syntax(detected);
  ++generation;
}

}  // namespace vem::workbench::documents
