// The code editor widget drawn by the real painter under a virtual X display:
// a highlighted Rust file with a selection, a bookmark, a breakpoint, change
// marks, find matches and the minimap, in the Dark theme, written as a PNG
// under the build folder for people to look at.

#include <gtest/gtest.h>

#include "native/editor/editor_shot_support.h"

namespace vem::native {
namespace {

using workbench::documents::Loaded;
using workbench::documents::OpenDocument;

// A bookmark, a breakpoint, three kinds of change marks, the matches of
// "counts" with the second current, and the minimap.
ui::editor::CodeEditorInput highlighted_shot_input(const OpenDocument& doc) {
  ui::editor::CodeEditorInput input;
  input.view = 1;
  input.group = 1;
  input.options.font_size = 15.0f;
  input.options.minimap = true;
  input.marks.bookmarks = {3};
  input.marks.breakpoints = {14};
  using editor::changes::ChangeKind;
  using editor::changes::LineChange;
  input.marks.changes = {LineChange{{6, 8}, {6, 7}, ChangeKind::Modified},
                         LineChange{{12, 12}, {11, 12}, ChangeKind::Deleted},
                         LineChange{{20, 22}, {20, 20}, ChangeKind::Added}};
  const std::string text = doc.doc.text.to_string();
  for (std::size_t at = text.find("counts"); at != std::string::npos;
       at = text.find("counts", at + 1)) {
    input.find.matches.push_back(
        {doc.doc.text.byte_to_char(at), doc.doc.text.byte_to_char(at + 6)});
  }
  input.find.current = 1;
  return input;
}

bool draw_highlighted_shot(const test::ShotPlace& place) {
  if (!test::start_shot_video("code editor", place.display)) return false;
  OpenDocument doc("src/main.rs",
                   Loaded::build("src/main.rs", test_shots::kRustSample, false, {}, 4, true));
  // A selection from inside line 5 to inside line 7.
  doc.doc.select_range(doc.doc.pos_at(5, 8), doc.doc.pos_at(7, 20));
  return test_shots::code_editor_shot(place, "code editor", doc, highlighted_shot_input(doc),
                                      "code_editor.png");
}

using CodeEditorShot = test::WindowShotTest;

TEST_F(CodeEditorShot, HighlightedSourceWithASelection) {
  EXPECT_TRUE(drawn_in_child(draw_highlighted_shot, {"code_editor.png"}));
}

}  // namespace
}  // namespace vem::native
