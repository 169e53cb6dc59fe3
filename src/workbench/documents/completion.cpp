// The completion popup and the snippet session of the bound view.

#include <algorithm>

#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "editor/complete/complete.h"
#include "editor/snippet/snippet.h"
#include "editor/syntax/rope_source.h"
#include "editor/text/line_endings.h"
#include "workbench/documents/open_document.h"

namespace vem::workbench::documents {

namespace {

using editor::selection::Range;
using editor::syntax::HighlightKind;

constexpr std::size_t kMostServerLabels = 300;

std::size_t selected_in(const std::vector<std::string>& labels,
                        const std::optional<Completion>& previous) {
  if (!previous || previous->selected >= previous->labels.size()) return 0;
  const auto at = std::find(labels.begin(), labels.end(), previous->labels[previous->selected]);
  return at == labels.end() ? 0 : static_cast<std::size_t>(at - labels.begin());
}

// Text as the document stores it: "\n" line breaks and valid UTF-8. Counting
// the chars of an item's text and placing its tab stops must see what is
// inserted, not what the server sent.
std::string stored_form(std::string_view text) {
  return core::unicode::to_valid_utf8(editor::text::normalize_line_endings(text, false).text);
}

std::uint64_t char_count(std::string_view text) {
  return static_cast<std::uint64_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

bool OpenDocument::completion_valid(const Completion& popup) const {
  const std::vector<Range>& ranges = doc.selection.ranges();
  return popup.revision == doc.edit_count && ranges.size() == 1 && ranges[0].empty() &&
         ranges[0].head == popup.cursor;
}

const Completion* OpenDocument::completion_popup() const {
  return completion && completion_valid(*completion) ? &*completion : nullptr;
}

bool OpenDocument::suggest(bool explicit_request) {
  std::optional<Completion> previous = std::exchange(completion, std::nullopt);
  const std::vector<Range>& ranges = doc.selection.ranges();
  if (read_only || ranges.size() != 1 || !ranges[0].empty()) return false;
  const std::uint64_t cursor = ranges[0].head;
  const std::uint64_t word_start = editor::complete::word_start(doc.text, cursor);
  bool triggered = false;
  if (lang.completion_server && cursor > 0) {
    const std::optional<char32_t> before = doc.text.char_at(cursor - 1);
    const std::vector<char32_t>& triggers = lang.completion_server->triggers;
    triggered = before && std::find(triggers.begin(), triggers.end(), *before) != triggers.end();
  }
  if (!explicit_request) {
    if (cursor == word_start && !triggered) {
      lang.server_list.reset();
      return false;
    }
    if (syntax()) {
      const std::uint64_t line = doc.text.char_to_line(cursor);
      const std::vector<editor::syntax::Span> spans =
          syntax()->highlights(editor::syntax::RopeSource(doc.text), line, line + 1);
      const bool quoted = std::any_of(spans.begin(), spans.end(), [&](const auto& span) {
        return span.start < cursor && cursor <= span.end &&
               (span.kind == HighlightKind::Comment || span.kind == HighlightKind::String);
      });
      if (quoted) return false;
    }
  }
  if (lang.completion_server) {
    const auto held_at_word = [&] {
      return lang.server_list && lang.server_list->pos == word_start;
    };
    if (held_at_word() && !lang.server_list->incomplete && show_server_list(previous)) return true;
    lang.completion_request = CompletionRequest{explicit_request};
    if (held_at_word() && show_server_list(previous)) return true;
  }
  std::vector<std::string> words =
      editor::complete::words(doc.text, doc.text.substr(word_start, cursor), cursor);
  if (words.empty()) return false;
  const std::size_t selected = selected_in(words, previous);
  const std::size_t count = words.size();
  completion = Completion{.labels = std::move(words),
                          .details = std::vector<std::string>(count),
                          .anchor = word_start,
                          .selected = selected,
                          .cursor = cursor,
                          .revision = doc.edit_count,
                          .from_server = false};
  return true;
}

void OpenDocument::set_server_list(std::uint64_t pos, std::vector<ServerItem> items,
                                   bool incomplete) {
  if (pos > doc.len_chars()) return;
  lang.server_list = ServerList{.items = std::move(items),
                                .order = {},
                                .pos = pos,
                                .byte = doc.text.char_to_byte(pos),
                                .incomplete = incomplete};
  std::optional<Completion> previous = std::exchange(completion, std::nullopt);
  if (!show_server_list(previous)) completion = std::move(previous);
}

bool OpenDocument::show_server_list(std::optional<Completion> previous) {
  if (!lang.server_list) return false;
  ServerList& list = *lang.server_list;
  const std::vector<Range>& ranges = doc.selection.ranges();
  if (ranges.size() != 1 || !ranges[0].empty() || ranges[0].head < list.pos) return false;
  const std::uint64_t cursor = ranges[0].head;
  const std::string prefix = core::unicode::to_lower(doc.text.substr(list.pos, cursor));
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    if (list.items[i].filter.starts_with(prefix)) order.push_back(i);
  }
  if (order.empty()) return false;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const ServerItem& x = list.items[a];
    const ServerItem& y = list.items[b];
    if (x.sort != y.sort) return x.sort < y.sort;
    return x.label < y.label;
  });
  if (order.size() > kMostServerLabels) order.resize(kMostServerLabels);
  std::vector<std::string> labels;
  std::vector<std::string> details;
  for (std::size_t i : order) {
    labels.push_back(list.items[i].label);
    details.push_back(list.items[i].detail);
  }
  list.order = std::move(order);
  const std::size_t selected = selected_in(labels, previous);
  completion = Completion{.labels = std::move(labels),
                          .details = std::move(details),
                          .anchor = list.pos,
                          .selected = selected,
                          .cursor = cursor,
                          .revision = doc.edit_count,
                          .from_server = true};
  return true;
}

void OpenDocument::completion_select(std::int64_t step) {
  if (!completion || !completion_valid(*completion)) return;
  const auto count = static_cast<std::int64_t>(completion->labels.size());
  const auto current = static_cast<std::int64_t>(completion->selected);
  std::int64_t next = 0;
  if (step == 1 || step == -1) {
    next = ((current + step) % count + count) % count;
  } else {
    next = std::clamp<std::int64_t>(current + step, 0, count - 1);
  }
  completion->selected = static_cast<std::size_t>(next);
}

std::optional<std::string> OpenDocument::snippet_variable(std::string_view variable,
                                                          std::uint64_t start) const {
  const std::uint64_t line = doc.text.char_to_line(start);
  const std::size_t slash = path.rfind('/');
  if (variable == "TM_SELECTED_TEXT") return std::string();
  if (variable == "TM_CURRENT_LINE") return doc.line_text(line);
  if (variable == "TM_CURRENT_WORD") return doc.text.substr(start, doc.selection.primary().head);
  if (variable == "TM_LINE_INDEX") return std::to_string(line);
  if (variable == "TM_LINE_NUMBER") return std::to_string(line + 1);
  if (variable == "TM_FILENAME") return name;
  if (variable == "TM_FILENAME_BASE") return name.substr(0, name.rfind('.'));
  if (variable == "RELATIVE_FILEPATH") return path;
  if (variable == "TM_DIRECTORY") return slash == std::string::npos ? "" : path.substr(0, slash);
  return std::nullopt;
}

bool OpenDocument::accept_completion(bool use_index, std::size_t index) {
  if (!completion || !completion_valid(*completion)) return false;
  const Completion popup = *std::exchange(completion, std::nullopt);
  const std::size_t chosen = use_index ? index : popup.selected;
  if (chosen >= popup.labels.size()) return false;
  const std::uint64_t cursor = popup.cursor;

  std::optional<ServerList> list;
  if (popup.from_server) list = std::exchange(lang.server_list, std::nullopt);
  const ServerItem* item = nullptr;
  if (list && chosen < list->order.size() && list->order[chosen] < list->items.size()) {
    item = &list->items[list->order[chosen]];
  }
  if (!item) {
    doc.replace_ranges({editor::document::Repl{popup.labels[chosen], popup.anchor, cursor}});
    after_edit();
    reveal = true;
    return true;
  }

  const std::uint64_t start = item->start && *item->start <= cursor ? *item->start : popup.anchor;
  std::string text = stored_form(item->text);
  std::optional<editor::snippet::Expanded> expanded;
  if (item->snippet) {
    // A snippet that does not read or expand goes in as the server wrote it.
    core::Result<editor::snippet::Snippet> parsed = editor::snippet::parse(text);
    if (parsed) {
      core::Result<editor::snippet::Expanded> result = parsed->expand(
          [&](std::string_view variable) { return snippet_variable(variable, start); });
      if (result) {
        text = stored_form(result->text);
        expanded = std::move(*result);
      }
    }
  }

  std::vector<editor::document::Repl> edits;
  std::int64_t shift = 0;
  for (const ItemEdit& edit : item->additional) {
    if (edit.end > start) continue;
    edits.push_back(editor::document::Repl{stored_form(edit.text), edit.start, edit.end});
  }
  const editor::document::Repl main{text, start, cursor};
  edits.push_back(main);
  if (doc.apply_edits(edits)) {
    for (std::size_t i = 0; i + 1 < edits.size(); ++i) {
      shift += static_cast<std::int64_t>(char_count(edits[i].text)) -
               static_cast<std::int64_t>(edits[i].end - edits[i].start);
    }
  } else {
    doc.apply_edits({main});
  }
  const auto shifted = static_cast<std::uint64_t>(static_cast<std::int64_t>(start) + shift);
  doc.set_cursor(std::min<std::uint64_t>(shifted + char_count(text), doc.len_chars()), false);
  after_edit();

  snippet.reset();
  if (expanded && !expanded->stops.empty()) {
    snippet = editor::snippet::SnippetSession::create(*expanded, shifted);
    if (snippet) select_snippet_stop();
  }
  if (item->data) lang.resolve = ResolveData{*item->data, doc.edit_count, shifted};
  reveal = true;
  return true;
}

void OpenDocument::select_snippet_stop() {
  if (!snippet || snippet->current >= snippet->stops.size()) return;
  const editor::snippet::Stop& stop = snippet->stops[snippet->current];
  const std::uint64_t len = doc.len_chars();
  std::vector<Range> ranges;
  for (const editor::snippet::Range& range : stop.ranges) {
    ranges.push_back(Range::span(std::min<std::uint64_t>(range.start, len),
                                 std::min<std::uint64_t>(range.end, len)));
  }
  // The selection keeps its first range primary through sorting.
  if (!ranges.empty()) doc.set_selection(editor::selection::Selection(ranges, 0));
  if (ranges.size() == 1 && !stop.choices.empty()) {
    const std::uint64_t end = ranges[0].end();
    doc.set_cursor(end, false);
    completion = Completion{.labels = stop.choices,
                            .details = std::vector<std::string>(stop.choices.size()),
                            .anchor = ranges[0].start(),
                            .selected = 0,
                            .cursor = end,
                            .revision = doc.edit_count,
                            .from_server = false};
  }
  reveal = true;
  ++generation;
}

bool OpenDocument::snippet_next() {
  if (!snippet) return false;
  bool finish = snippet->current + 1 >= snippet->stops.size();
  if (!finish) {
    ++snippet->current;
    const editor::snippet::Stop& stop = snippet->stops[snippet->current];
    finish = snippet->current + 1 == snippet->stops.size() && stop.number == 0;
  }
  if (!finish) {
    select_snippet_stop();
    return true;
  }
  const editor::snippet::Stop& stop = snippet->stops[snippet->current];
  if (!stop.ranges.empty()) {
    doc.set_cursor(std::min<std::uint64_t>(stop.ranges[0].end, doc.len_chars()), false);
  }
  snippet.reset();
  reveal = true;
  ++generation;
  return true;
}

bool OpenDocument::snippet_end() {
  return std::exchange(snippet, std::nullopt).has_value();
}

}  // namespace vem::workbench::documents
