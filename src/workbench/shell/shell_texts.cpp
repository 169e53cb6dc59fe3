#include "workbench/shell/shell_texts.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "core/workspace/canonical_path.h"

namespace vem::workbench::shell {
namespace {

// Byte offsets of the code points of a UTF-8 text (continuation bytes are
// never a start).
std::vector<std::size_t> starts_of(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  return starts;
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string trimmed(std::string_view text) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::string chord_text(const Keymap& keymap, CommandId command) {
  const std::vector<Chord> chords = keymap.chords_for(command);
  return chords.empty() ? std::string() : chords.front().display();
}

std::string with_chord(std::string_view title, const Keymap& keymap, CommandId command) {
  const std::string chord = chord_text(keymap, command);
  return chord.empty() ? std::string(title) : fmt::format("{} ({})", title, chord);
}

std::string with_chord_always(std::string_view title, const Keymap& keymap, CommandId command) {
  return fmt::format("{} ({})", title, chord_text(keymap, command));
}

std::string folder_name(std::string_view path) {
  const std::filesystem::path whole{std::string(path)};
  std::filesystem::path last = whole.filename();
  if (last.empty() && whole.has_relative_path()) {
    // "a/b/" names b.
    last = whole.parent_path().filename();
  }
  if (last.empty() || last == "." || last == "..") return core::workspace::path_text(whole);
  return core::workspace::path_text(last);
}

std::string elide_middle(std::string_view text, std::size_t most) {
  const std::vector<std::size_t> starts = starts_of(text);
  if (starts.size() <= most || most <= 4) return std::string(text);
  const std::size_t head = (most - 1) / 2;
  const std::size_t tail = most - 1 - head;
  return fmt::format("{}\u2026{}", text.substr(0, starts[head]),
                     text.substr(starts[starts.size() - tail]));
}

std::string project_label(const std::vector<core::config::RecentProject>& recent,
                          std::string_view path) {
  std::string name;
  const auto found = std::find_if(recent.begin(), recent.end(),
                                  [&](const auto& project) { return project.path == path; });
  if (found != recent.end() && found->name) {
    name = *found->name;
  } else {
    name = folder_name(path);
  }
  return fmt::format("{} \u2014 {}", name, elide_middle(path, 50));
}

std::vector<std::string> recent_candidates(const std::vector<app::WindowEntry>& windows,
                                           const std::vector<core::config::RecentProject>& recent) {
  constexpr std::size_t kMost = 12;
  std::vector<std::string> open;
  for (const auto& [id, folder] : windows) {
    if (folder) open.push_back(core::workspace::path_text(*folder));
  }
  std::vector<std::string> candidates;
  for (const auto& project : recent) {
    if (candidates.size() == kMost) break;
    if (std::find(open.begin(), open.end(), project.path) != open.end()) continue;
    candidates.push_back(project.path);
  }
  return candidates;
}

std::vector<WelcomeRow> welcome_rows(const std::vector<core::config::RecentProject>& recent,
                                     std::string_view query,
                                     const std::function<bool(const std::string&)>& is_dir) {
  const std::string wanted = lower(trimmed(query));
  std::vector<WelcomeRow> rows;
  for (const auto& project : recent) {
    WelcomeRow row{project.name.value_or(folder_name(project.path)), project.path,
                   is_dir(project.path)};
    if (wanted.empty() || lower(row.name).find(wanted) != std::string::npos ||
        lower(row.path).find(wanted) != std::string::npos) {
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

std::string window_title(const std::optional<std::string>& project) {
  return project ? fmt::format("{} \u2014 vemi", *project) : std::string("vemi");
}

}  // namespace vem::workbench::shell
