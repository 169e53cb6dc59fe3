#include "ui/markdown/markdown_layout.h"

#include <optional>

#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"
#include "ui/shell/current_theme_colours.h"

namespace vem::ui::markdown {

namespace uni = core::unicode;

namespace {

// The text decoded into scalars once, so the walks below can look around.
std::u32string markdown_scalars(std::string_view text) {
  std::u32string out;
  for (std::size_t offset = 0; offset < text.size();) {
    const uni::DecodedScalar scalar = uni::decode_utf8(text, offset);
    if (scalar.length == 0) break;
    out.push_back(scalar.scalar);
    offset += scalar.length;
  }
  return out;
}

std::string markdown_utf8(std::u32string_view scalars) {
  std::string out;
  for (char32_t c : scalars)
    uni::append_utf8(out, c);
  return out;
}

std::u32string_view markdown_trim(std::u32string_view text) {
  while (!text.empty() && uni::is_white_space(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && uni::is_white_space(text.back()))
    text.remove_suffix(1);
  return text;
}

std::u32string_view markdown_trim_end(std::u32string_view text) {
  while (!text.empty() && uni::is_white_space(text.back()))
    text.remove_suffix(1);
  return text;
}

std::u32string_view markdown_cut(std::u32string_view text, std::size_t chars) {
  return text.substr(0, std::min(chars, text.size()));
}

bool is_ascii_punct(char32_t c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}

// The cells of a table line: "|" trimmed from both ends, split, each trimmed.
std::vector<std::u32string_view> table_cells(std::u32string_view line) {
  while (!line.empty() && line.front() == U'|')
    line.remove_prefix(1);
  while (!line.empty() && line.back() == U'|')
    line.remove_suffix(1);
  std::vector<std::u32string_view> cells;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == U'|') {
      cells.push_back(markdown_trim(line.substr(start, i - start)));
      start = i + 1;
    }
  }
  return cells;
}

bool separator_row(std::u32string_view trimmed) {
  if (trimmed.empty() || trimmed.front() != U'|') return false;
  for (std::u32string_view cell : table_cells(trimmed)) {
    if (cell.empty()) return false;
    for (char32_t c : cell) {
      if (c != U'-' && c != U':') return false;
    }
  }
  return true;
}

bool rule_line(std::u32string_view trimmed) {
  if (markdown_utf8(trimmed).size() < 3) return false;
  for (char32_t c : trimmed) {
    if (c != U'*' && c != U'-' && c != U'_') return false;
  }
  return true;
}

// The text after a heading's "#"s and space, or none.
std::optional<std::u32string_view> heading_text(std::u32string_view line) {
  std::size_t hashes = 0;
  while (hashes < line.size() && line[hashes] == U'#')
    ++hashes;
  if (hashes < 1 || hashes > 6 || hashes >= line.size() || line[hashes] != U' ') {
    return std::nullopt;
  }
  return markdown_trim(line.substr(hashes + 1));
}

class InlineWalk {
 public:
  InlineWalk(LayoutJob& job, const Style& style, ImU32 color, bool bold,
             const editor::ThemeColours& colours)
      : job_(job), style_(style), color_(color), bold_(bold), colours_(colours) {}

  void run(std::u32string_view line) {
    std::size_t i = 0;
    while (i < line.size()) {
      const char32_t c = line[i];
      const std::optional<char32_t> next =
          i + 1 < line.size() ? std::optional<char32_t>(line[i + 1]) : std::nullopt;
      const bool next_is_text = next && !uni::is_white_space(*next);
      if ((c == U'*' || c == U'_') && next == c) {
        flush();
        bold_ = !bold_;
        i += 2;
        continue;
      }
      if (c == U'*') {
        emphasis_mark(next_is_text, c);
        ++i;
        continue;
      }
      if (c == U'_') {
        const bool after_word =
            i > 0 && (uni::is_alphabetic(line[i - 1]) || uni::is_numeric(line[i - 1]));
        if (after_word) {
          close_or_literal(c);
        } else {
          emphasis_mark(next_is_text, c);
        }
        ++i;
        continue;
      }
      if (c == U'\\') {
        if (next && is_ascii_punct(*next)) {
          pending_.push_back(*next);
          i += 2;
        } else {
          pending_.push_back(c);
          ++i;
        }
        continue;
      }
      if (c == U'`') {
        const std::size_t close = line.find(U'`', i + 1);
        if (close == std::u32string_view::npos) {
          pending_.push_back(c);
          ++i;
          continue;
        }
        flush();
        const std::u32string_view code = line.substr(i + 1, close - i - 1);
        if (!code.empty()) {
          job_.append(markdown_utf8(code), TextFormat{style_.code_font, colours_.colour(kStrong),
                                                      colours_.colour(kCodeBackground), false});
        }
        i = close + 1;
        continue;
      }
      if (c == U'[' || (c == U'!' && next == U'[')) {
        const std::size_t open = c == U'!' ? i + 1 : i;
        if (std::optional<std::size_t> end = link(line, open, c != U'!')) {
          i = *end;
          continue;
        }
        pending_.push_back(c);
        ++i;
        continue;
      }
      pending_.push_back(c);
      ++i;
    }
    flush();
  }

 private:
  // A link at `open` ("["): laid out, and the index after it; none when the
  // characters do not form one.
  std::optional<std::size_t> link(std::u32string_view line, std::size_t open, bool show_target) {
    const std::size_t close = line.find(U']', open + 1);
    if (close == std::u32string_view::npos || close + 1 >= line.size() || line[close + 1] != U'(' ||
        close + 2 >= line.size()) {
      return std::nullopt;
    }
    const std::size_t end = line.find(U')', close + 2);
    if (end == std::u32string_view::npos) return std::nullopt;
    flush();
    const std::u32string_view text = line.substr(open + 1, close - open - 1);
    const std::u32string_view target = line.substr(close + 2, end - close - 2);
    job_.append(markdown_utf8(text),
                TextFormat{style_.text_font, colours_.colour(kLink), 0, italic_});
    if (show_target && !target.empty() && target != text) {
      job_.append(" (" + markdown_utf8(markdown_cut(target, kMaxLinkTargetChars)) + ")",
                  TextFormat{style_.text_font, colours_.colour(kFaint), 0, false});
    }
    return end + 1;
  }

  void emphasis_mark(bool next_is_text, char32_t c) {
    if (next_is_text) {
      flush();
      italic_ = !italic_;
    } else {
      close_or_literal(c);
    }
  }

  void close_or_literal(char32_t c) {
    if (italic_) {
      flush();
      italic_ = false;
    } else {
      pending_.push_back(c);
    }
  }

  void flush() {
    if (pending_.empty()) return;
    TextFormat format;
    if (bold_) {
      format = TextFormat{FontSpec{std::string(kBoldFamily), style_.text_font.size},
                          colours_.colour(kStrong), 0, italic_};
    } else {
      format = TextFormat{style_.text_font, color_, 0, italic_};
    }
    job_.append(markdown_utf8(pending_), std::move(format));
    pending_.clear();
  }

  LayoutJob& job_;
  const Style& style_;
  ImU32 color_;
  bool bold_;
  bool italic_ = false;
  const editor::ThemeColours& colours_;
  std::u32string pending_;
};

}  // namespace

void LayoutJob::append(std::string_view text, TextFormat format) {
  runs.push_back(TextRun{std::string(text), std::move(format)});
}

std::string LayoutJob::text() const {
  std::string out;
  for (const TextRun& run : runs)
    out += run.text;
  return out;
}

void inline_line(LayoutJob& job, std::string_view line, const Style& style, ImU32 color, bool bold,
                 const editor::ThemeColours& colours) {
  InlineWalk(job, style, color, bold, colours).run(markdown_scalars(line));
}

bool layout(LayoutJob& job, std::string_view text, const Style& style) {
  return layout(job, text, style, shell::CurrentThemeColours());
}

bool layout(LayoutJob& job, std::string_view text, const Style& style,
            const editor::ThemeColours& colours) {
  const std::u32string all = markdown_scalars(text);
  const std::u32string_view source = markdown_cut(all, kMaxChars);
  const TextFormat plain{style.text_font, style.color, 0, false};
  auto text_in = [&](std::size_t slot) {
    return TextFormat{style.text_font, colours.colour(slot), 0, false};
  };
  auto line_of = [&](std::u32string_view line, ImU32 color, bool bold) {
    InlineWalk(job, style, color, bold, colours).run(line);
  };
  bool in_code = false;
  bool first = true;
  bool blank = false;
  std::size_t count = 0;
  std::size_t start = 0;
  while (start <= source.size()) {
    std::size_t end = source.find(U'\n', start);
    if (end == std::u32string_view::npos) end = source.size();
    std::u32string_view line = source.substr(start, end - start);
    const bool last = end == source.size();
    start = end + 1;
    if (!last && !line.empty() && line.back() == U'\r') line.remove_suffix(1);
    // 1.
    if (count == kMaxLines) {
      job.append("\n…", text_in(kSecondary));
      return false;
    }
    // 2.
    const std::u32string_view trimmed = markdown_trim(line);
    auto newline = [&] {
      if (!first) job.append("\n", plain);
    };
    auto output_done = [&] {
      ++count;
      blank = false;
      first = false;
    };
    // 3. Fences.
    if (trimmed.starts_with(U"```") || trimmed.starts_with(U"~~~")) {
      if (!in_code) {
        if (blank && !first) job.append("\n", plain);
        in_code = true;
        blank = false;
      } else {
        const std::u32string_view rest = markdown_trim(trimmed.substr(3));
        in_code = false;
        blank = false;
        if (!rest.empty()) {
          newline();
          line_of(rest, style.color, false);
          output_done();
        }
      }
      if (last) break;
      continue;
    }
    // 4. Code.
    if (in_code) {
      newline();
      const std::u32string_view code = markdown_cut(markdown_trim_end(line), kMaxCodeLineChars);
      job.append(" " + markdown_utf8(code) + " ",
                 TextFormat{style.code_font, colours.colour(kCodeText),
                            colours.colour(kCodeBackground), false});
      output_done();
      if (last) break;
      continue;
    }
    // 5-6.
    if (trimmed.empty()) {
      blank = true;
      if (last) break;
      continue;
    }
    if (separator_row(trimmed)) {
      if (last) break;
      continue;
    }
    // 7.
    if (blank && !first) job.append("\n", plain);
    newline();
    if (rule_line(trimmed)) {
      job.append("────────", text_in(kFaint));
    } else {
      const std::u32string_view cut = markdown_cut(trimmed, kMaxTextLineChars);
      if (std::optional<std::u32string_view> heading = heading_text(cut)) {
        line_of(*heading, colours.colour(kStrong), true);
      } else if (cut.starts_with(U"- ") || cut.starts_with(U"* ") || cut.starts_with(U"+ ")) {
        std::size_t indent_bytes = 0;
        for (char32_t c : line) {
          if (!uni::is_white_space(c)) break;
          indent_bytes += markdown_utf8(std::u32string_view(&c, 1)).size();
        }
        std::string marker;
        for (std::size_t level = 0; level < std::min<std::size_t>(indent_bytes / 2, 6); ++level)
          marker += "  ";
        job.append(marker + "• ", text_in(kSecondary));
        line_of(cut.substr(2), style.color, false);
      } else if (cut.starts_with(U"> ")) {
        job.append("▏ ", text_in(kFaint));
        line_of(cut.substr(2), colours.colour(kSecondary), false);
      } else if (cut.front() == U'|') {
        const std::vector<std::u32string_view> cells = table_cells(cut);
        for (std::size_t i = 0; i < cells.size(); ++i) {
          if (i > 0) job.append("  │  ", text_in(kFaint));
          line_of(cells[i], style.color, false);
        }
      } else {
        line_of(cut, style.color, false);
      }
    }
    output_done();
    if (last) break;
  }
  return true;
}

}  // namespace vem::ui::markdown
