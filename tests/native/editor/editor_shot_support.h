#pragma once

// What the editor's screenshot tests share: the Dark theme's colours, a small
// Rust file that shows most kinds of highlighting, and the picture of the code
// editor showing one document over the whole window.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include <imgui.h>

#include "native/support/window_shot.h"
#include "ui/editor/code_editor_view.h"
#include "ui/editor/theme_colours.h"
#include "ui/shell/theme.h"

namespace vem::native::test_shots {

// The Dark theme's table; indices past it (the second list) read its slots
// in the same order.
class DarkTheme final : public ui::editor::ThemeColours {
 public:
  ImU32 colour(std::size_t index) const override {
    const auto& theme = ui::shell::theme_of(ui::shell::ThemeId::Dark);
    return index < theme.colours.size() ? theme.colours[index].u32() : IM_COL32(255, 0, 255, 255);
  }
};

inline constexpr const char* kRustSample = R"(use std::collections::HashMap;

/// Counts the words of a text, ignoring case.
pub fn word_counts(text: &str) -> HashMap<String, usize> {
    let mut counts = HashMap::new();
    for word in text.split_whitespace() {
        let key = word.to_lowercase();
        *counts.entry(key).or_insert(0) += 1;
    }
    counts
}

fn main() {
    let text = "the quick brown fox jumps over the lazy dog";
    let counts = word_counts(text);
    let mut words: Vec<_> = counts.iter().collect();
    words.sort_by(|a, b| b.1.cmp(a.1).then(a.0.cmp(b.0)));
    for (word, count) in words.iter().take(3) {
        println!("{word}: {count}");
    }
    // 0x2A is the answer
    let answer = 0x2A;
    assert_eq!(answer, 42, "unexpected {}", answer);
}
)";

// The code editor over the whole window, drawing the document with the
// input in the Dark theme and applying what it recorded after each frame.
class CodeEditorClient final : public test::DrawingClient {
 public:
  CodeEditorClient(workbench::documents::OpenDocument& doc, ui::editor::CodeEditorInput input)
      : DrawingClient("editor"), doc_(doc), input_(std::move(input)) {
    view_.request_focus();
  }
  void frame(desktop::Desktop&) override {
    ui::editor::CodeEditorOutput out;
    whole_window([&](const ImRect& area) { view_.draw(area, doc_, input_, theme_, out); });
    ui::editor::apply_editor_actions(doc_, out.actions);
  }

 private:
  workbench::documents::OpenDocument& doc_;
  ui::editor::CodeEditorView view_;
  ui::editor::CodeEditorInput input_;
  DarkTheme theme_;
};

// In the child, once SDL's video runs: a 900 × 520 window titled `what` in
// the editor's face shows the code editor with the document and the input;
// its picture is written as `png`. False (with a note) when it cannot be.
inline bool code_editor_shot(const test::ShotPlace& place, const std::string& what,
                             workbench::documents::OpenDocument& doc,
                             ui::editor::CodeEditorInput input, const std::string& png) {
  test::ShotWindow window(what, place);
  if (!window.open(900, 520)) return false;
  window.use_editor_font();
  window.show(std::make_unique<CodeEditorClient>(doc, std::move(input)));
  return window.shoot(png, 6) || test::shot_failed(what, "no shot");
}

}  // namespace vem::native::test_shots
