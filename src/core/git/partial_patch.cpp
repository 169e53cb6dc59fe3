#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "core/git/ops_advice.h"
#include "core/git/patch.h"

namespace vem::core::git::patch {
namespace {

struct OutLine {
  char marker;
  const PatchLine* line;
  bool was_change;
};

// The output lines of one change run (consecutive non-context lines).
void write_run(const std::vector<PatchLine>& lines, std::size_t begin, std::size_t end,
               const std::set<std::size_t>& chosen, bool reverse, std::vector<OutLine>& out) {
  std::vector<std::size_t> removed;
  std::vector<std::size_t> added;
  for (std::size_t i = begin; i < end; ++i) {
    (lines[i].kind == LineKind::Removed ? removed : added).push_back(i);
  }
  const auto is_chosen = [&](std::size_t i) { return chosen.contains(i); };
  // Staging keeps every removed line (unchosen ones as context) and places
  // the chosen added lines after the last chosen removed line; unstaging and
  // discarding mirror that with the sides swapped.
  const std::vector<std::size_t>& kept = reverse ? added : removed;
  const std::vector<std::size_t>& moved = reverse ? removed : added;
  const char kept_marker = reverse ? '+' : '-';
  const char moved_marker = reverse ? '-' : '+';
  std::vector<OutLine> moved_out;
  for (const std::size_t i : moved) {
    if (is_chosen(i)) moved_out.push_back({moved_marker, &lines[i], true});
  }
  std::optional<std::size_t> anchor;  // index into `kept` next to which the moved lines go
  if (!reverse) {
    for (std::size_t k = 0; k < kept.size(); ++k) {
      if (is_chosen(kept[k])) anchor = k;
    }
    if (!anchor && !kept.empty()) anchor = kept.size() - 1;
  } else {
    for (std::size_t k = kept.size(); k-- > 0;) {
      if (is_chosen(kept[k])) anchor = k;
    }
    if (!anchor && !kept.empty()) anchor = 0;
  }
  if (kept.empty()) {
    out.insert(out.end(), moved_out.begin(), moved_out.end());
    return;
  }
  for (std::size_t k = 0; k < kept.size(); ++k) {
    if (reverse && anchor == k) out.insert(out.end(), moved_out.begin(), moved_out.end());
    const std::size_t i = kept[k];
    out.push_back({is_chosen(i) ? kept_marker : ' ', &lines[i], true});
    if (!reverse && anchor == k) out.insert(out.end(), moved_out.begin(), moved_out.end());
  }
}

}  // namespace

std::vector<LineChoice> hunk_selection(const FileDiff& diff, std::size_t hunk) {
  std::vector<LineChoice> choices;
  if (hunk >= diff.hunks.size()) return choices;
  const auto& lines = diff.hunks[hunk].lines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != LineKind::Context) choices.emplace_back(hunk, i);
  }
  return choices;
}

std::vector<LineChoice> all_selection(const FileDiff& diff) {
  std::vector<LineChoice> choices;
  for (std::size_t h = 0; h < diff.hunks.size(); ++h) {
    const auto more = hunk_selection(diff, h);
    choices.insert(choices.end(), more.begin(), more.end());
  }
  return choices;
}

Result<std::optional<std::string>> build_partial_patch(const FileDiff& diff,
                                                       const std::vector<LineChoice>& chosen,
                                                       bool reverse) {
  if (diff.binary) return fail(ops::invalid("A binary file is staged or unstaged whole."));
  std::string hunks_text;
  std::int64_t delta = 0;
  for (std::size_t h = 0; h < diff.hunks.size(); ++h) {
    const Hunk& hunk = diff.hunks[h];
    std::set<std::size_t> picked;
    for (const auto& [ch, line] : chosen) {
      if (ch == h && line < hunk.lines.size() && hunk.lines[line].kind != LineKind::Context) {
        picked.insert(line);
      }
    }
    if (picked.empty()) continue;
    std::vector<OutLine> out;
    std::size_t i = 0;
    while (i < hunk.lines.size()) {
      if (hunk.lines[i].kind == LineKind::Context) {
        out.push_back({' ', &hunk.lines[i], false});
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < hunk.lines.size() && hunk.lines[end].kind != LineKind::Context)
        ++end;
      write_run(hunk.lines, i, end, picked, reverse, out);
      i = end;
    }
    for (std::size_t k = 0; k + 1 < out.size(); ++k) {
      if (out[k].marker == ' ' && out[k].was_change && out[k].line->no_newline) {
        return fail(ops::invalid(fmt::format(
            "The line \"{}\" has no newline at the end of the file: choose it too (the lines "
            "after it cannot be applied without it).",
            out[k].line->text())));
      }
    }
    std::int64_t old_count = 0;
    std::int64_t new_count = 0;
    for (const OutLine& line : out) {
      if (line.marker != '+') ++old_count;
      if (line.marker != '-') ++new_count;
    }
    std::int64_t old_start = 0;
    std::int64_t new_start = 0;
    if (!reverse) {
      old_start = static_cast<std::int64_t>(hunk.old_start);
      new_start = std::max<std::int64_t>(old_start + delta + (old_count == 0 ? 1 : 0), 1) -
                  (new_count == 0 ? 1 : 0);
    } else {
      new_start = static_cast<std::int64_t>(hunk.new_start);
      old_start = std::max<std::int64_t>(new_start - delta + (new_count == 0 ? 1 : 0), 1) -
                  (old_count == 0 ? 1 : 0);
    }
    hunks_text += fmt::format("@@ -{},{} +{},{} @@\n", old_start, old_count, new_start, new_count);
    delta += new_count - old_count;
    for (const OutLine& line : out) {
      hunks_text.push_back(line.marker);
      hunks_text += line.line->bytes;
      if (line.line->no_newline) {
        hunks_text += "\n\\ No newline at end of file\n";
      } else if (line.line->bytes.empty() || line.line->bytes.back() != '\n') {
        hunks_text.push_back('\n');
      }
    }
  }
  if (hunks_text.empty()) return std::nullopt;
  // Names git would quote are quoted the same way, so that git apply finds
  // the file whatever bytes its name holds.
  const std::string a = quote_c_style("a/" + diff.new_path);
  const std::string b = quote_c_style("b/" + diff.new_path);
  std::string text = fmt::format("diff --git {} {}\n", a, b);
  if (!reverse && diff.status == FileStatus::NewFile) {
    text += fmt::format("new file mode {}\n--- /dev/null\n", diff.new_mode.value_or("100644"));
  } else {
    text += fmt::format("--- {}\n", a);
  }
  text += fmt::format("+++ {}\n", b);
  text += hunks_text;
  return text;
}

}  // namespace vem::core::git::patch
