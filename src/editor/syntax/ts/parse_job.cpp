#include "editor/syntax/ts/parse_job.h"

#include <utility>

#include <tree_sitter/api.h>

namespace vem::editor::syntax::ts {

std::optional<Tree> ParseJob::run(ParseJob job) {
  return execute(std::move(job)).tree;
}

ParseOutcome ParseJob::execute(ParseJob job) {
  TSParser* parser = ts_parser_new();
  ParseOutcome outcome;
  if (ts_parser_set_language(parser, job.grammar->language())) {
    outcome = parse_rope(parser, job.tree ? &*job.tree : nullptr, *job.text, job.limits,
                         job.cancel.get());
  }
  ts_parser_delete(parser);
  // The grammar reference, the old tree and the snapshot go with the job.
  return outcome;
}

ParseResult run_parse(ParseRequest request) {
  ParseOutcome outcome = ParseJob::execute(std::move(request.job));
  return {request.ticket, std::move(outcome.tree), outcome.stop};
}

}  // namespace vem::editor::syntax::ts
