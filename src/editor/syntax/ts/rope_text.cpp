#include "editor/syntax/ts/rope_text.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

#include <tree_sitter/api.h>

#include "editor/syntax/ts/parse_memory.h"

namespace vem::editor::syntax::ts {

namespace {

struct Reader {
  const TextSource* text;
  std::size_t length;  // taken once per parse
};

// Hands the parser the rest of the piece that holds the byte; an empty piece
// ends the input. The point the parser passes along is not needed.
const char* read_piece(void* payload, std::uint32_t byte, TSPoint, std::uint32_t* bytes_read) {
  const Reader& reader = *static_cast<const Reader*>(payload);
  if (byte >= reader.length) {
    *bytes_read = 0;
    return "";
  }
  const std::string_view piece = reader.text->rest_of_chunk(byte);
  *bytes_read = static_cast<std::uint32_t>(std::min<std::size_t>(piece.size(), UINT32_MAX));
  return piece.data();
}

// What the parser's progress callback checks, every hundred or so steps.
struct Watch {
  std::chrono::steady_clock::time_point deadline;
  std::int64_t memory_start;
  std::int64_t memory_limit;
  const std::atomic<bool>* cancel;
  ParseStop stop = ParseStop::None;
};

bool should_stop(TSParseState* state) {
  Watch& watch = *static_cast<Watch*>(state->payload);
  if (watch.cancel && watch.cancel->load(std::memory_order_relaxed)) {
    watch.stop = ParseStop::Cancelled;
  } else if (parser_memory_on_this_thread() - watch.memory_start > watch.memory_limit) {
    watch.stop = ParseStop::MemoryLimit;
  } else if (std::chrono::steady_clock::now() > watch.deadline) {
    watch.stop = ParseStop::TimeLimit;
  }
  return watch.stop != ParseStop::None;
}

}  // namespace

ParseOutcome parse_rope(TSParser* parser, const Tree* old_tree, const TextSource& text,
                        const ParseLimits& limits, const std::atomic<bool>* cancel) {
  if (cancel && cancel->load(std::memory_order_relaxed))
    return {std::nullopt, ParseStop::Cancelled};
  Reader reader{&text, text.byte_length()};
  const TSInput input{
      .payload = &reader,
      .read = read_piece,
      .encoding = TSInputEncodingUTF8,
      .decode = nullptr,
  };
  Watch watch{
      .deadline = std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(limits.time),
      .memory_start = parser_memory_on_this_thread(),
      .memory_limit = static_cast<std::int64_t>(
          std::min<std::size_t>(limits.memory, std::numeric_limits<std::int64_t>::max())),
      .cancel = cancel,
  };
  const TSParseOptions options{.payload = &watch, .progress_callback = should_stop};
  TSTree* tree =
      ts_parser_parse_with_options(parser, old_tree ? old_tree->get() : nullptr, input, options);
  if (tree) return {Tree(tree), ParseStop::None};
  // A stopped parse would otherwise resume on the parser's next call, with
  // state that points into this text.
  ts_parser_reset(parser);
  return {std::nullopt, watch.stop};
}

std::optional<Tree> parse_rope(TSParser* parser, const Tree* old_tree, const TextSource& text) {
  return parse_rope(parser, old_tree, text, ParseLimits{}).tree;
}

std::string_view RopeText::read(std::size_t start, std::size_t end, std::string& scratch) const {
  end = std::min(end, length_);
  start = std::min(start, end);
  if (start == end) return {};
  std::string_view piece = text_.rest_of_chunk(start);
  if (piece.size() >= end - start) return piece.substr(0, end - start);
  scratch.clear();
  std::size_t at = start;
  while (at < end && !piece.empty()) {
    piece = piece.substr(0, end - at);
    scratch.append(piece);
    at += piece.size();
    piece = text_.rest_of_chunk(at);
  }
  return scratch;
}

}  // namespace vem::editor::syntax::ts
