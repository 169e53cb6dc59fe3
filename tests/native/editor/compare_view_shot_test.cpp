// The compare view drawn by the real painter under a virtual X display: an
// older text of a Rust file on the left, the edited document on the right,
// with changed lines, changed words, a gap where lines were added and the
// revert buttons between the sides, in the Dark theme, written as a PNG under
// the build folder for people to look at.

#include <string>

#include <gtest/gtest.h>
#include <imgui.h>

#include "native/editor/editor_shot_support.h"
#include "native/support/window_shot.h"
#include "ui/editor/compare_view.h"

namespace vem::native {
namespace {

using workbench::documents::Loaded;
using workbench::documents::OpenDocument;

// The sample as it was on disk: the document since renamed a variable,
// added two lines and dropped the comment.
std::string compare_shot_old_text() {
  std::string text = test_shots::kRustSample;
  const auto replace = [&](const std::string& from, const std::string& to) {
    if (const auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
  };
  replace("    let mut words: Vec<_> = counts.iter().collect();\n",
          "    let mut list: Vec<_> = counts.iter().collect();\n");
  replace("    words.sort_by(", "    list.sort_by(");
  replace(
      "        let key = word.to_lowercase();\n"
      "        *counts.entry(key).or_insert(0) += 1;\n",
      "        *counts.entry(word.to_lowercase()).or_insert(0) += 1;\n");
  return text;
}

std::string compare_shot_new_text() {
  std::string text = test_shots::kRustSample;
  const std::string comment = "    // 0x2A is the answer\n";
  if (const auto at = text.find(comment); at != std::string::npos) text.erase(at, comment.size());
  return text;
}

class CompareClient final : public test::DrawingClient {
 public:
  explicit CompareClient(OpenDocument& doc) : DrawingClient("compare"), doc_(doc) {}
  void frame(desktop::Desktop&) override {
    ui::editor::CompareViewInput input;
    input.view = 1;
    input.group = 1;
    input.font_size = 15.0f;
    ui::editor::CompareViewOutput out;
    whole_window([&](const ImRect& area) { views_.draw(area, doc_, editor_, input, theme_, out); });
    ui::editor::apply_editor_actions(doc_, out.editor.actions);
  }

 private:
  OpenDocument& doc_;
  ui::editor::CompareViews views_;
  ui::editor::CodeEditorView editor_;
  test_shots::DarkTheme theme_;
};

bool draw_compare_shot(const test::ShotPlace& place) {
  if (!test::start_shot_video("compare view", place.display)) return false;
  const std::string text = compare_shot_new_text();
  OpenDocument doc("src/main.rs", Loaded::build("src/main.rs", text, false, {}, 4, true));
  doc.compare = std::make_unique<workbench::compare::Compare>(workbench::compare::Compare::build(
      workbench::compare::CompareKind::Disk, compare_shot_old_text(), doc.doc.text,
      doc.doc.edit_count, doc.language));

  test::ShotWindow window("compare view", place);
  if (!window.open(1100, 520)) return false;
  window.use_editor_font();
  window.show(std::make_unique<CompareClient>(doc));
  return window.shoot("compare_view.png", 6) || test::shot_failed("compare view", "no shot");
}

using CompareViewShot = test::WindowShotTest;

TEST_F(CompareViewShot, AnEditedRustFileBesideItsDiskText) {
  EXPECT_TRUE(drawn_in_child(draw_compare_shot, {"compare_view.png"}));
}

}  // namespace
}  // namespace vem::native
