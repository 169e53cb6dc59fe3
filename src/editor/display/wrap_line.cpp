#include <optional>

#include "core/unicode/grapheme.h"
#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"
#include "editor/display/columns.h"

namespace vem::editor::display {
namespace {

bool all_white_space(std::string_view grapheme) {
  for (std::size_t at = 0; at < grapheme.size();) {
    const core::unicode::DecodedScalar d = core::unicode::decode_utf8(grapheme, at);
    if (!core::unicode::is_white_space(d.scalar)) return false;
    at += d.length;
  }
  return true;
}

}  // namespace

std::vector<std::size_t> wrap_line(std::string_view line, std::size_t row_width,
                                   std::size_t tab_width) {
  std::vector<std::size_t> starts{0};
  if (row_width == 0) return starts;

  // Just after the last white space of the current row, with the row's width
  // up to there: where the row breaks when a later grapheme overflows it.
  struct Opportunity {
    std::size_t offset;
    std::size_t width;
  };
  std::optional<Opportunity> opportunity;
  std::size_t line_column = 0, row = 0, offset = 0;

  core::unicode::GraphemeWalker walker(line);
  for (std::string_view g = walker.next(); !g.empty() && g != "\n"; g = walker.next()) {
    const std::size_t w = grapheme_width(g, line_column, tab_width);
    if (offset > starts.back() && row + w > row_width) {
      if (opportunity && opportunity->offset > starts.back()) {
        starts.push_back(opportunity->offset);
        row -= opportunity->width;
      } else {
        starts.push_back(offset);
        row = 0;
      }
      opportunity.reset();
    }
    line_column += w;
    row += w;
    offset += core::unicode::scalar_count(g);
    if (all_white_space(g)) opportunity = Opportunity{offset, row};
  }
  return starts;
}

}  // namespace vem::editor::display
