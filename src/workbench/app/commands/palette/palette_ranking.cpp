#include "workbench/app/commands/palette/palette_ranking.h"

#include <utility>

namespace vem::workbench::palette {

PaletteRanking::PaletteRanking(std::vector<Candidate> candidates)
    : candidates_(std::move(candidates)), ranked_(rank(candidates_, query_)) {}

void PaletteRanking::set_text(std::string_view text) {
  query_ = Query::parse(text);
  ranked_ = rank(candidates_, query_);
}

}  // namespace vem::workbench::palette
