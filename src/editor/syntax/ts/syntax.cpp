#include "editor/syntax/ts/syntax.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <tree_sitter/api.h>

#include "editor/syntax/ts/capture_spans.h"
#include "editor/syntax/ts/rope_text.h"

namespace vem::editor::syntax::ts {

namespace {

// Turns ascending byte offsets into char indices with one walk over the text.
class CharCounter {
 public:
  CharCounter(const TextSource& text, std::size_t byte)
      : text_(text), byte_(byte), chars_(text.byte_to_char(byte)) {}

  std::uint64_t at(std::size_t target) {
    while (byte_ < target) {
      const std::string_view piece = text_.rest_of_chunk(byte_);
      if (piece.empty()) break;
      const std::size_t n = std::min(piece.size(), target - byte_);
      chars_ +=
          static_cast<std::uint64_t>(std::count_if(piece.begin(), piece.begin() + n, [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
          }));
      byte_ += n;
    }
    return chars_;
  }

 private:
  const TextSource& text_;
  std::size_t byte_;
  std::uint64_t chars_;
};

}  // namespace

void Syntax::ParserDeleter::operator()(TSParser* parser) const {
  ts_parser_delete(parser);
}

void Syntax::QueryCursorDeleter::operator()(TSQueryCursor* cursor) const {
  ts_query_cursor_delete(cursor);
}

Syntax::Syntax(std::shared_ptr<const Grammar> grammar, Parser parser, Language language)
    : grammar_(std::move(grammar)), parser_(std::move(parser)), language_(language) {}
Syntax::Syntax(Syntax&&) noexcept = default;
Syntax& Syntax::operator=(Syntax&&) noexcept = default;
Syntax::~Syntax() = default;

std::optional<Syntax> Syntax::create(Language language, const TextSource& text,
                                     const ParseLimits& limits) {
  std::shared_ptr<const Grammar> grammar = grammar::get(language);
  if (!grammar) return std::nullopt;
  Parser parser(ts_parser_new());
  if (!ts_parser_set_language(parser.get(), grammar->language())) return std::nullopt;
  Syntax syntax(std::move(grammar), std::move(parser), language);
  syntax.tree_ = parse_rope(syntax.parser_.get(), nullptr, text, limits).tree;
  return syntax;
}

ParseStop Syntax::update(std::span<const TextEdit> edits, const TextSource& text,
                         const ParseLimits& limits) {
  if (edits.empty()) return ParseStop::None;
  edit_tree(edits);
  ParseOutcome outcome = parse_rope(parser_.get(), tree_ ? &*tree_ : nullptr, text, limits);
  if (outcome.stop != ParseStop::None) return outcome.stop;
  if (outcome.tree) {
    note_changes(*outcome.tree);
  } else {
    changed_.assign(1, {0, UINT64_MAX});
  }
  tree_ = std::move(outcome.tree);
  return ParseStop::None;
}

void Syntax::replace_tree(Tree tree) {
  note_changes(tree);
  tree_ = std::move(tree);
}

void Syntax::note_changes(const Tree& next) {
  if (!tree_) {
    changed_.assign(1, {0, UINT64_MAX});
    return;
  }
  if (watched_) {
    for (const ChangedLines& lines :
         changed_lines_within(*tree_, next, watched_->first, watched_->second))
      changed_.push_back(lines);
  } else {
    std::uint32_t count = 0;
    TSRange* ranges = ts_tree_get_changed_ranges(tree_->get(), next.get(), &count);
    for (std::uint32_t i = 0; i < count; ++i) {
      changed_.push_back({ranges[i].start_point.row, ranges[i].end_point.row});
    }
    std::free(ranges);
  }
  // Nobody may be taking them: keep one range around them all then.
  constexpr std::size_t kMostRanges = 64;
  if (changed_.size() > kMostRanges) {
    ChangedLines all = changed_.front();
    for (const ChangedLines& range : changed_) {
      all.first = std::min(all.first, range.first);
      all.last = std::max(all.last, range.last);
    }
    changed_.assign(1, all);
  }
}

void Syntax::edit_tree(std::span<const TextEdit> edits) {
  if (tree_) tree_->edit(edits);
}

std::vector<Span> Syntax::highlights(const TextSource& text, std::uint64_t first_line,
                                     std::uint64_t end_line) const {
  if (!tree_) return {};
  const std::uint64_t line_count = text.len_lines();
  const std::uint64_t end = std::min(end_line, line_count);
  if (first_line >= end) return {};
  const std::size_t from = text.line_to_byte(first_line);
  const std::size_t to = end == line_count ? text.byte_length() : text.line_to_byte(end);
  if (from >= to) return {};

  if (!query_cursor_) query_cursor_.reset(ts_query_cursor_new());
  TSQueryCursor* const cursor = query_cursor_.get();
  ts_query_cursor_set_byte_range(cursor, static_cast<std::uint32_t>(from),
                                 static_cast<std::uint32_t>(std::min<std::size_t>(to, UINT32_MAX)));
  ts_query_cursor_exec(cursor, grammar_->query(), ts_tree_root_node(tree_->get()));

  const RopeText rope_text(text);
  const std::vector<Paint>& paints = grammar_->paints();
  std::vector<CaptureEntry> entries;
  TSQueryMatch match;
  while (ts_query_cursor_next_match(cursor, &match)) {
    if (!grammar_->predicates().hold(match, rope_text)) continue;
    for (std::uint16_t i = 0; i < match.capture_count; ++i) {
      const TSQueryCapture& capture = match.captures[i];
      const Paint paint = paints[capture.index];
      if (paint == Paint::Unknown) continue;
      const std::uint64_t node_start = ts_node_start_byte(capture.node);
      const std::uint64_t node_end = ts_node_end_byte(capture.node);
      const std::uint64_t start = std::max<std::uint64_t>(node_start, from);
      const std::uint64_t stop = std::min<std::uint64_t>(node_end, to);
      if (start < stop)
        entries.push_back({start, stop, match.pattern_index, paint, node_start, node_end});
    }
  }

  std::vector<Span> spans = resolve_captures(std::move(entries), from);
  CharCounter chars(text, from);
  for (Span& span : spans) {
    span.start = chars.at(span.start);
    span.end = chars.at(span.end);
  }
  return spans;
}

}  // namespace vem::editor::syntax::ts
