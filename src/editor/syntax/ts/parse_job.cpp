#include "editor/syntax/ts/parse_job.h"

#include <utility>

#include <tree_sitter/api.h>

#include "editor/syntax/ts/rope_text.h"

namespace vem::editor::syntax::ts {

std::optional<Tree> ParseJob::run(ParseJob job) {
  TSParser* parser = ts_parser_new();
  std::optional<Tree> tree;
  if (ts_parser_set_language(parser, job.grammar->language())) {
    tree = parse_rope(parser, job.tree ? &*job.tree : nullptr, *job.text);
  }
  ts_parser_delete(parser);
  // The grammar reference, the old tree and the snapshot go with the job.
  return tree;
}

ParseResult run_parse(ParseRequest request) {
  return {request.ticket, ParseJob::run(std::move(request.job))};
}

}  // namespace vem::editor::syntax::ts
