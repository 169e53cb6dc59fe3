#include "workbench/search/results.h"

#include <algorithm>

#include <fmt/format.h>

namespace vem::workbench::search {
namespace {

std::string_view results_trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n\f\v");
  return text.substr(first, last - first + 1);
}

std::string_view results_trim_end(std::string_view text) {
  const auto last = text.find_last_not_of(" \t\r\n\f\v");
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string results_elapsed_text(std::chrono::nanoseconds elapsed) {
  if (elapsed < std::chrono::seconds(1)) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return fmt::format("{} ms", std::max<std::int64_t>(ms, 0));
  }
  return fmt::format("{:.1f} s", std::chrono::duration<double>(elapsed).count());
}

std::string results_line_text(const FileGroup& group, const core::search::LineMatch& line) {
  return fmt::format("{}:{}: {}", group.path, line.line, results_trim_end(line.text));
}

}  // namespace

void Results::add(std::vector<core::search::FileMatches> files,
                  std::optional<std::uint64_t> buffer_version, bool expanded) {
  for (core::search::FileMatches& file : files) {
    if (auto found = index_.find(file.path); found != index_.end()) {
      FileGroup& group = groups[found->second];
      group.lines = std::move(file.lines);
      group.buffer_version = buffer_version;
      group.utf8 = file.text_exact;
      group.note.reset();
      continue;
    }
    index_.emplace(file.path, groups.size());
    FileGroup group;
    group.path = std::move(file.path);
    group.path_exact = file.path_exact;
    group.lines = std::move(file.lines);
    group.buffer_version = buffer_version;
    group.utf8 = file.text_exact;
    group.expanded = expanded;
    groups.push_back(std::move(group));
  }
  rebuild();
}

void Results::remove(std::string_view path) {
  const auto found = index_.find(path);
  if (found == index_.end()) return;
  const std::size_t position = found->second;
  index_.erase(found);
  // The rows still name groups by their old places: they follow the removal
  // first, so that the rebuild finds the selected row's file and line.
  std::vector<Row> kept;
  std::optional<std::size_t> moved;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Row row = rows[i];
    if (row.group == position) continue;
    if (row.group > position) --row.group;
    if (selected == i) moved = kept.size();
    kept.push_back(row);
  }
  rows = std::move(kept);
  selected = moved;
  groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(position));
  for (auto& [key, value] : index_) {
    if (value > position) --value;
  }
  rebuild();
}

void Results::clear() {
  groups.clear();
  index_.clear();
  rows.clear();
  selected.reset();
  match_count = 0;
  line_count = 0;
  ++revision;
}

void Results::rebuild() {
  std::optional<std::pair<std::string, std::optional<std::uint64_t>>> key;
  if (const auto row = selected ? row_at(*selected) : std::nullopt) {
    const FileGroup& group = groups[row->group];
    key.emplace(group.path, row->kind == Row::Kind::Line
                                ? std::optional(group.lines[row->line].line)
                                : std::nullopt);
  }
  rows.clear();
  match_count = 0;
  line_count = 0;
  selected.reset();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const FileGroup& group = groups[g];
    const bool keyed = key && key->first == group.path;
    if (keyed && (!key->second || !group.expanded)) selected = rows.size();
    rows.push_back(Row::file(g));
    for (const auto& line : group.lines)
      match_count += std::max<std::size_t>(line.ranges.size(), 1);
    line_count += group.lines.size();
    if (!group.expanded) continue;
    for (std::size_t i = 0; i < group.lines.size(); ++i) {
      if (keyed && key->second && !selected && group.lines[i].line == *key->second) {
        selected = rows.size();
      }
      rows.push_back(Row::line_of(g, i));
    }
  }
  ++revision;
}

FileGroup* Results::group_mut(std::string_view path) {
  const auto found = index_.find(path);
  return found == index_.end() ? nullptr : &groups[found->second];
}

void Results::toggle_excluded(const Row& row) {
  ++revision;
  if (row.group >= groups.size()) return;
  FileGroup& group = groups[row.group];
  if (row.kind == Row::Kind::File) {
    group.excluded = !group.excluded;
    return;
  }
  if (row.line >= group.lines.size()) return;
  const std::uint64_t number = group.lines[row.line].line;
  if (!group.excluded_lines.erase(number)) group.excluded_lines.insert(number);
}

std::string Results::all_text() const {
  std::string text;
  for (const FileGroup& group : groups) {
    for (const auto& line : group.lines) {
      text += results_line_text(group, line);
      text += '\n';
    }
  }
  return text;
}

std::string Results::row_text(std::size_t row) const {
  const auto found = row_at(row);
  if (!found) return {};
  const FileGroup& group = groups[found->group];
  if (found->kind == Row::Kind::File) return group.path;
  return results_line_text(group, group.lines[found->line]);
}

std::optional<Row> Results::row_at(std::size_t row) const {
  if (row >= rows.size()) return std::nullopt;
  const Row& found = rows[row];
  if (found.group >= groups.size()) return std::nullopt;
  if (found.kind == Row::Kind::Line && found.line >= groups[found.group].lines.size()) {
    return std::nullopt;
  }
  return found;
}

std::string Scope::label() const {
  switch (kind) {
    case Kind::Project:
      return "Project";
    case Kind::Directory:
      return directory.empty() ? std::string("Directory: (project folder)")
                               : fmt::format("Directory: {}", directory);
    case Kind::OpenFiles:
      return "Open Files";
    case Kind::CurrentFile:
      return "Current File";
  }
  return "Project";
}

std::string counts_text(std::uint64_t matches, std::size_t files) {
  return fmt::format("{} match{} in {} file{}", matches, matches == 1 ? "" : "es", files,
                     files == 1 ? "" : "s");
}

std::string Panel::status(SearchClock::time_point now) const {
  const std::string counts = counts_text(results.match_count, results.groups.size());
  if (std::holds_alternative<PhaseIdle>(phase)) {
    return query.empty() ? std::string() : std::string("Press Enter to search");
  }
  if (std::holds_alternative<PhasePending>(phase)) return "Searching…";
  if (const auto* running = std::get_if<PhaseRunning>(&phase)) {
    const auto elapsed = now > running->start ? now - running->start : SearchClock::duration{};
    return fmt::format(
        "Searching… {} · {}", counts,
        results_elapsed_text(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed)));
  }
  const auto& summary = std::get<PhaseDone>(phase).summary;
  using Kind = core::search::Outcome::Kind;
  switch (summary.outcome.kind) {
    case Kind::Finished:
      return fmt::format("{} · {}", counts, results_elapsed_text(summary.elapsed));
    case Kind::Cancelled:
      return fmt::format("{} · cancelled", counts);
    case Kind::LimitReached:
      return fmt::format("{} · stopped at the result limit", counts);
    case Kind::InvalidPattern:
      return fmt::format("Invalid pattern: {}", summary.outcome.message);
    case Kind::Failed:
      return fmt::format("{} · search failed: {}", counts, summary.outcome.message);
  }
  return counts;
}

void Panel::remember(const std::string& entry) {
  if (entry.empty()) return;
  std::erase(history, entry);
  history.insert(history.begin(), entry);
  if (history.size() > kHistoryEntries) history.resize(kHistoryEntries);
}

std::vector<std::string> globs(std::string_view field) {
  std::vector<std::string> patterns;
  std::string piece;
  int depth = 0;
  const auto keep = [&] {
    const std::string_view trimmed = results_trim(piece);
    if (!trimmed.empty()) patterns.emplace_back(trimmed);
    piece.clear();
  };
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c == '\\') {
      piece.push_back(c);
      if (i + 1 < field.size()) piece.push_back(field[++i]);
    } else if (c == '{') {
      piece.push_back(c);
      ++depth;
    } else if (c == '}') {
      piece.push_back(c);
      if (depth > 0) --depth;
    } else if (depth == 0 && (c == ',' || c == ' ' || c == '\t' || c == '\n')) {
      keep();
    } else {
      piece.push_back(c);
    }
  }
  keep();
  return patterns;
}

}  // namespace vem::workbench::search
