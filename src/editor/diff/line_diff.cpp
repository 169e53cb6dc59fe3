#include "editor/diff/diff.h"
#include "editor/diff/myers.h"
#include "editor/diff/tokens.h"

namespace vem::editor::diff {

std::vector<LineDiff> diff_lines(std::string_view old_text, std::string_view new_text,
                                 Clock::duration time_limit) {
  const Clock::time_point deadline = deadline_after(time_limit);
  const std::vector<std::string_view> old_lines = line_tokens(old_text);
  const std::vector<std::string_view> new_lines = line_tokens(new_text);
  const TokenIds ids = intern_tokens(old_lines, new_lines);
  std::vector<LineDiff> result;
  for (const TokenStep& step : diff_tokens(ids.old_ids, ids.new_ids, deadline)) {
    result.push_back({step.kind, step.old_tokens, step.new_tokens});
  }
  return result;
}

}  // namespace vem::editor::diff
