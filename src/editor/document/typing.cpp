#include "editor/document/typing.h"

#include <algorithm>
#include <optional>

#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"
#include "editor/document/document.h"
#include "editor/text/char_class.h"

namespace vem::editor::document {

using history::Change;
using selection::Range;
using selection::Selection;

namespace typing {

std::vector<std::uint64_t> remap(std::span<const std::uint64_t> positions,
                                 std::span<const EditSpan> spans) {
  std::vector<std::uint64_t> out;
  out.reserve(positions.size());
  for (const std::uint64_t p : positions) {
    bool removed = false;
    std::int64_t shift = 0;
    for (const EditSpan& s : spans) {
      if (s.start > p) continue;
      if (p < s.start + s.removed) {
        removed = true;
        break;
      }
      shift += static_cast<std::int64_t>(s.inserted) - static_cast<std::int64_t>(s.removed);
    }
    if (!removed) out.push_back(static_cast<std::uint64_t>(static_cast<std::int64_t>(p) + shift));
  }
  return out;
}

}  // namespace typing

namespace {

// What typing one char does at one range.
enum class TypeAction : std::uint8_t {
  Insert,    // replace the range by the char
  Pair,      // the char and its closer, the cursor between them
  Wrap,      // the selected text between the char and its closer
  TypeOver,  // step over an auto-inserted closer
};

// Chars before which an opening bracket or quote is paired: what usually
// follows an expression.
constexpr std::u32string_view kPairsBefore = U")]}>;:.,=";

}  // namespace

void Document::type_text(std::string_view typed) {
  if (typed.empty() || core::unicode::scalar_count(typed) > 1) {
    insert(typed);
    return;
  }
  const char32_t c = core::unicode::decode_utf8(typed, 0).scalar;
  std::vector<std::uint64_t> pending;
  if (auto_closers_stamp == edit_count) pending = auto_closers;

  const bool is_quote = std::find(quotes.begin(), quotes.end(), c) != quotes.end();
  const bool is_close = is_quote || std::any_of(brackets.begin(), brackets.end(),
                                                [c](const auto& p) { return p.second == c; });
  std::optional<char32_t> closer;
  if (auto pair = std::find_if(brackets.begin(), brackets.end(),
                               [c](const auto& p) { return p.first == c; });
      pair != brackets.end()) {
    closer = pair->second;
  } else if (is_quote) {
    closer = c;
  }

  const std::vector<Range>& ranges = selection.ranges();
  std::vector<TypeAction> actions;
  actions.reserve(ranges.size());
  for (const Range& r : ranges) {
    if (!r.empty()) {
      actions.push_back(closer ? TypeAction::Wrap : TypeAction::Insert);
      continue;
    }
    const std::size_t p = r.head;
    const std::optional<char32_t> next = text.char_at(p);
    if (is_close && next == c && std::find(pending.begin(), pending.end(), p) != pending.end()) {
      actions.push_back(TypeAction::TypeOver);
    } else if (!closer || (next && !core::unicode::is_white_space(*next) &&
                           kPairsBefore.find(*next) == std::u32string_view::npos)) {
      actions.push_back(TypeAction::Insert);
    } else if (is_quote && p > 0) {
      // No pair after a word (an apostrophe), a doubled quote or an escape.
      const char32_t prev = *text.char_at(p - 1);
      const bool plain =
          text::char_class(prev) == text::CharClass::Word || prev == c || prev == U'\\';
      actions.push_back(plain ? TypeAction::Insert : TypeAction::Pair);
    } else {
      actions.push_back(TypeAction::Pair);
    }
  }

  if (std::all_of(actions.begin(), actions.end(),
                  [](TypeAction a) { return a == TypeAction::Insert; })) {
    std::vector<typing::EditSpan> spans;
    spans.reserve(ranges.size());
    for (const Range& r : ranges)
      spans.push_back({r.start(), r.end() - r.start(), 1});
    insert(typed);
    auto_closers = typing::remap(pending, spans);
    auto_closers_stamp = edit_count;
    return;
  }

  std::string open;
  core::unicode::append_utf8(open, c);
  std::string close;
  if (closer) core::unicode::append_utf8(close, *closer);

  std::vector<Change> changes;
  std::vector<Range> placed;
  std::vector<typing::EditSpan> spans;
  std::vector<std::uint64_t> consumed, new_closers;
  std::int64_t d = 0;
  const auto at = [&d](std::size_t pos) {
    return static_cast<std::size_t>(static_cast<std::int64_t>(pos) + d);
  };
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const Range& r = ranges[i];
    const std::size_t start = r.start(), end = r.end(), len = end - start;
    switch (actions[i]) {
      case TypeAction::Insert:
        changes.push_back({start, text.substr(start, end), open});
        spans.push_back({start, len, 1});
        placed.push_back(Range::cursor(at(start) + 1));
        d += 1 - static_cast<std::int64_t>(len);
        break;
      case TypeAction::Pair:
        changes.push_back({start, "", open + close});
        spans.push_back({start, 0, 2});
        placed.push_back(Range::cursor(at(start) + 1));
        new_closers.push_back(at(start) + 1);
        d += 2;
        break;
      case TypeAction::Wrap: {
        std::string selected = text.substr(start, end);
        changes.push_back({start, selected, open + selected + close});
        spans.push_back({start, len, len + 2});
        const std::size_t a = at(start) + 1, b = at(end) + 1;
        placed.push_back(r.backward() ? Range::span(b, a) : Range::span(a, b));
        d += 2;
        break;
      }
      case TypeAction::TypeOver:
        consumed.push_back(start);
        placed.push_back(Range::cursor(at(start) + 1));
        break;
    }
  }

  std::erase_if(pending, [&](std::uint64_t p) {
    return std::find(consumed.begin(), consumed.end(), p) != consumed.end();
  });
  std::vector<std::uint64_t> closers = typing::remap(pending, spans);
  closers.insert(closers.end(), new_closers.begin(), new_closers.end());

  Selection next(std::move(placed), selection.primary_index());
  if (changes.empty()) {
    selection = std::move(next);
  } else {
    std::reverse(changes.begin(), changes.end());
    apply_placed(std::move(changes), next);
  }
  auto_closers = std::move(closers);
  auto_closers_stamp = edit_count;
}

}  // namespace vem::editor::document
