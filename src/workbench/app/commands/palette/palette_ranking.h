#pragma once

// The ranking state a command-palette picker keeps while it is open: the
// candidates built once when it opened, the parsed query of its text and the
// candidate indices shown for it, so that each edit re-ranks without
// rebuilding. The list picker itself belongs to the quick-open subsystem; it
// holds one of these for the command-palette kind.

#include <cstddef>
#include <string_view>
#include <vector>

#include "workbench/app/commands/palette/palette_rank.h"

namespace vem::workbench::palette {

class PaletteRanking {
 public:
  // Ranked for the empty query at once.
  explicit PaletteRanking(std::vector<Candidate> candidates);

  // Parses the text and ranks the candidates for it.
  void set_text(std::string_view text);

  // While the query has no words (a blank text, or only a ">" category) no
  // row counts as chosen: accepting without a position does nothing.
  bool unchosen() const { return query_.words.empty(); }

  const Query& query() const { return query_; }
  const std::vector<std::size_t>& ranked() const { return ranked_; }
  const std::vector<Candidate>& candidates() const { return candidates_; }

 private:
  std::vector<Candidate> candidates_;
  Query query_;
  std::vector<std::size_t> ranked_;
};

}  // namespace vem::workbench::palette
