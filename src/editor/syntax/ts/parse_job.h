#pragma once

// A reparse of a snapshot of a document's text on a worker thread. The job
// owns everything it reads, so the document goes on changing meanwhile.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "editor/syntax/text_source.h"
#include "editor/syntax/ts/grammar.h"
#include "editor/syntax/ts/parse_limits.h"
#include "editor/syntax/ts/rope_text.h"
#include "editor/syntax/ts/tree.h"

namespace vem::editor::syntax::ts {

// Shared between the owner of a document and the job out for it; the owner
// sets it to call the job off, the job reads it while it parses.
using ParseCancel = std::shared_ptr<std::atomic<bool>>;

struct ParseJob {
  std::shared_ptr<const Grammar> grammar;
  // A copy of the document's tree with every edit up to the snapshot already
  // applied, or none for a parse from scratch.
  std::optional<Tree> tree;
  // The text as it was when the job was made; never changed afterwards.
  std::unique_ptr<const TextSource> text;
  // When set and true, the job stops at its next check (or does not start).
  ParseCancel cancel;
  ParseLimits limits;

  // Parses the snapshot with a parser of its own and returns the new tree;
  // none when the parser refuses the grammar, gives no tree, or stops.
  static std::optional<Tree> run(ParseJob job);
  // The same, saying why the parse stopped when it did.
  static ParseOutcome execute(ParseJob job);
};

// What the owner of a document hands to the parse worker, and what comes
// back. The ticket tells the owner whether the tree is for the job it still
// waits for (ParseState::finish_parse); the worker only carries it.
struct ParseRequest {
  std::uint64_t ticket = 0;
  ParseJob job;
};

struct ParseResult {
  std::uint64_t ticket = 0;
  std::optional<Tree> tree;
  // Why there is no tree, when the job stopped early.
  ParseStop stop = ParseStop::None;
};

// The worker's part: runs the request's job.
ParseResult run_parse(ParseRequest request);

}  // namespace vem::editor::syntax::ts
