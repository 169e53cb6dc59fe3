#include "editor/syntax/ts/parse_state.h"

#include <atomic>
#include <string_view>
#include <utility>

#include "core/log/log.h"
#include "editor/syntax/ts/log_target.h"

namespace vem::editor::syntax::ts {

namespace {

// Tickets are unique in the process, so no state mistakes another state's
// answer for its own.
std::uint64_t next_ticket() {
  static std::atomic<std::uint64_t> counter{0};
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

ParseState::ParseState(std::optional<Syntax> syntax) : syntax_(std::move(syntax)) {
  if (syntax_ && !syntax_->tree()) {
    needs_parse_ = true;
    background_only_ = true;
  }
}

ParseState& ParseState::operator=(ParseState&& other) noexcept {
  if (this != &other) {
    cancel();
    syntax_ = std::move(other.syntax_);
    cache_ = std::move(other.cache_);
    pending_ = std::move(other.pending_);
    needs_parse_ = other.needs_parse_;
    background_only_ = other.background_only_;
    last_stop_ = other.last_stop_;
    out_ = std::exchange(other.out_, std::nullopt);
    out_cancel_ = std::move(other.out_cancel_);
    out_from_scratch_ = other.out_from_scratch_;
    out_bytes_ = other.out_bytes_;
    interactive_ = other.interactive_;
    background_ = other.background_;
  }
  return *this;
}

ParseState::~ParseState() {
  cancel();
}

std::vector<Span> ParseState::highlights(const TextSource& text, std::uint64_t first_line,
                                         std::uint64_t end_line) {
  if (!syntax_) return {};
  return cache_.highlights(*syntax_, text, first_line, end_line);
}

void ParseState::cancel() {
  if (out_cancel_) out_cancel_->store(true, std::memory_order_relaxed);
}

void ParseState::apply_edits(std::span<const TextEdit> edits, const TextSource& text) {
  if (!syntax_ || edits.empty()) return;
  cache_.edit(edits);
  if (!out_ && !background_only_ && text.byte_length() <= kInPlaceLimit) {
    // The tree already carries any pending edits, so reparsing it now brings
    // it fully up to date.
    const auto [first_kept, end_kept] = cache_.kept_lines();
    syntax_->watch_lines(first_kept, end_kept);
    const ParseStop stop = syntax_->update(
        edits, text, interactive_ ? *interactive_ : ParseLimits::interactive(text.byte_length()));
    cache_.forget(syntax_->take_changed_lines());
    pending_.clear();
    needs_parse_ = stop != ParseStop::None;
    if (needs_parse_) {
      background_only_ = true;
      core::log::debug(kLogTarget, "syntax parse moves to the background",
                       {core::log::field("language", Language::display_name(syntax_->language())),
                        core::log::field("reason", stop_name(stop)),
                        core::log::field("bytes", text.byte_length())});
    }
    return;
  }
  // The job out parses a text that is now out of date; one that starts from
  // the current tree after this edit gets there sooner.
  if (out_ && !out_from_scratch_) cancel();
  syntax_->edit_tree(edits);
  pending_.insert(pending_.end(), edits.begin(), edits.end());
  needs_parse_ = true;
}

std::optional<ParseRequest> ParseState::start_parse(std::unique_ptr<const TextSource> snapshot) {
  if (!syntax_ || !needs_parse_ || out_) return std::nullopt;
  out_bytes_ = snapshot->byte_length();
  out_cancel_ = std::make_shared<std::atomic<bool>>(false);
  ParseJob job{
      .grammar = syntax_->grammar(),
      .tree = syntax_->tree() ? std::optional<Tree>(syntax_->tree()->copy()) : std::nullopt,
      .text = std::move(snapshot),
      .cancel = out_cancel_,
      .limits = background_ ? *background_ : ParseLimits::background(out_bytes_),
  };
  out_from_scratch_ = !job.tree;
  pending_.clear();
  needs_parse_ = false;
  out_ = next_ticket();
  return ParseRequest{*out_, std::move(job)};
}

bool ParseState::finish_parse(ParseResult result) {
  if (!syntax_ || out_ != result.ticket) return false;
  out_.reset();
  out_cancel_.reset();
  last_stop_ = result.stop;
  if (result.tree) {
    result.tree->edit(pending_);
    const auto [first_kept, end_kept] = cache_.kept_lines();
    syntax_->watch_lines(first_kept, end_kept);
    syntax_->replace_tree(std::move(*result.tree));
    cache_.forget(syntax_->take_changed_lines());
    background_only_ = false;
  } else if (result.stop == ParseStop::TimeLimit || result.stop == ParseStop::MemoryLimit) {
    // The highlights stay those of the last good tree (plain text without
    // one) until an edit asks for another try.
    core::log::warn(
        kLogTarget, "syntax parse stopped at its limit",
        {core::log::field("language", Language::display_name(syntax_->language())),
         core::log::field("limit", stop_name(result.stop)), core::log::field("bytes", out_bytes_)});
  }
  if (!pending_.empty()) {
    pending_.clear();
    needs_parse_ = true;
  }
  return true;
}

}  // namespace vem::editor::syntax::ts
