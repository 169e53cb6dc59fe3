#pragma once

// What the code editor's screenshot tests share: the Dark theme's colours and
// a small Rust file that shows most kinds of highlighting.

#include <cstddef>

#include <imgui.h>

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

}  // namespace vem::native::test_shots
