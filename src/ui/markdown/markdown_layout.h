#pragma once

// Documentation from language servers (hover and completion) laid out as
// styled text runs: a small, line-based reading of fenced code, headings,
// bullet items, quotes, rules, pipe tables and paragraph lines, and inside a
// line emphasis, inline code and links. Text is never reflowed: each source
// line that produces output is one output line. The popups draw the runs.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "imgui.h"
#include "ui/editor/theme_colours.h"

namespace vem::ui::markdown {

inline constexpr std::size_t kMaxChars = 20000;
inline constexpr std::size_t kMaxLines = 60;
inline constexpr std::size_t kMaxTextLineChars = 600;
inline constexpr std::size_t kMaxCodeLineChars = 400;
inline constexpr std::size_t kMaxLinkTargetChars = 80;

// The medium-weight interface family that bold runs use.
inline constexpr std::string_view kBoldFamily = "ui-medium";

// The theme's colour slots the layout reads.
enum MarkdownSlot : std::size_t {
  kCodeBackground = 17,
  kCodeText = 32,
  kStrong = 33,
  kSecondary = 34,
  kFaint = 35,
  kLink = 37,
};

struct FontSpec {
  std::string family;
  float size = 13.0f;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct Style {
  FontSpec text_font;
  FontSpec code_font;
  ImU32 color = 0;  // ordinary text
};

// How one run is drawn; everything else keeps the toolkit's default.
struct TextFormat {
  FontSpec font;
  ImU32 color = 0;
  ImU32 background = 0;  // transparent
  bool italics = false;
  friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

struct TextRun {
  std::string text;
  TextFormat format;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// The runs laid out so far; "\n" inside a run starts a new line.
struct LayoutJob {
  std::vector<TextRun> runs;
  void append(std::string_view text, TextFormat format);
  // The text of every run, joined.
  std::string text() const;
};

// Lays out the Markdown text; false when it was cut at 60 lines. The theme
// is the one current on this thread unless `colours` is given.
bool layout(LayoutJob& job, std::string_view text, const Style& style);
bool layout(LayoutJob& job, std::string_view text, const Style& style,
            const editor::ThemeColours& colours);

// The inline constructs of one line: ordinary runs in `color`, bold from
// the start when `bold`.
void inline_line(LayoutJob& job, std::string_view line, const Style& style, ImU32 color, bool bold,
                 const editor::ThemeColours& colours);

}  // namespace vem::ui::markdown
