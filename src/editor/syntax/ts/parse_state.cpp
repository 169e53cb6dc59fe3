#include "editor/syntax/ts/parse_state.h"

#include <atomic>
#include <utility>

namespace vem::editor::syntax::ts {

namespace {

// Tickets are unique in the process, so no state mistakes another state's
// answer for its own.
std::uint64_t next_ticket() {
  static std::atomic<std::uint64_t> counter{0};
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

void ParseState::apply_edits(std::span<const TextEdit> edits, const TextSource& text) {
  if (!syntax_ || edits.empty()) return;
  if (!out_ && text.byte_length() <= kInPlaceLimit) {
    // The tree already carries any pending edits, so reparsing it now brings
    // it fully up to date.
    syntax_->update(edits, text);
    pending_.clear();
    needs_parse_ = false;
    return;
  }
  syntax_->edit_tree(edits);
  pending_.insert(pending_.end(), edits.begin(), edits.end());
  needs_parse_ = true;
}

std::optional<ParseRequest> ParseState::start_parse(std::unique_ptr<const TextSource> snapshot) {
  if (!syntax_ || !needs_parse_ || out_) return std::nullopt;
  ParseJob job{
      .grammar = syntax_->grammar(),
      .tree = syntax_->tree() ? std::optional<Tree>(syntax_->tree()->copy()) : std::nullopt,
      .text = std::move(snapshot),
  };
  pending_.clear();
  needs_parse_ = false;
  out_ = next_ticket();
  return ParseRequest{*out_, std::move(job)};
}

bool ParseState::finish_parse(ParseResult result) {
  if (!syntax_ || out_ != result.ticket) return false;
  out_.reset();
  if (result.tree) {
    result.tree->edit(pending_);
    syntax_->replace_tree(std::move(*result.tree));
  }
  if (!pending_.empty()) {
    pending_.clear();
    needs_parse_ = true;
  }
  return true;
}

}  // namespace vem::editor::syntax::ts
