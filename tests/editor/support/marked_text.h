#pragma once

// Documents written with their selection marked in the text, for tables of
// editing cases:
//   "|"          a cursor
//   "‸"          the primary cursor (otherwise the first range is primary)
//   "«ab»"       a span with its anchor at « and its head at »
//   "»ab«"       the same span pointing backwards
// The marks are not part of the text, so texts under test cannot use them.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "editor/document/document.h"

namespace vem::editor::document {

// A document of the marked text (no "\r\n" normalising: marks count in the
// text as written); its history is empty and sealed.
Document marked_document(std::string_view marked);

// The document's text with its ranges marked; the primary range is not shown.
std::string marked(const Document& doc);

// The text and selection of a document at one moment.
struct Snapshot {
  std::string text;
  selection::Selection selection;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};
Snapshot snapshot(const Document& doc);
void PrintTo(const Snapshot& s, std::ostream* os);

// Undoes every recorded step, expecting the document back at `start`, then
// redoes them all, expecting its text back with the last step's selection.
void expect_undo_round_trip(Document& doc, const Snapshot& start);

// One command on a marked document and the marked document it should give.
struct CommandCase {
  const char* name;
  const char* before;
  std::function<void(Document&)> command;
  const char* after;
  Indent indent = Indent::Spaces{4};
};

// Runs every case; a case that changes the text must make undo steps that
// lead back to `before`, and one that leaves the text alone must make none.
void expect_command_cases(const std::vector<CommandCase>& cases);

}  // namespace vem::editor::document
