#pragma once

// The model behind a window's Find in Files panel: the results grouped by
// file, the flat row list the result view draws, the panel's fields and
// switches, its search phase and status line, the record of the last search
// and the query history. Plain data of the UI thread; nothing here searches.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/search/file_matches.h"
#include "core/search/search_event.h"
#include "core/search/search_options.h"

namespace vem::workbench::search {

using SearchClock = std::chrono::steady_clock;

// The header row of a file, or one matched line of it.
struct Row {
  enum class Kind : std::uint8_t { File, Line };
  Kind kind = Kind::File;
  std::size_t group = 0;
  std::size_t line = 0;  // for Line rows
  static Row file(std::size_t group) { return Row{Kind::File, group, 0}; }
  static Row line_of(std::size_t group, std::size_t line) { return Row{Kind::Line, group, line}; }
  friend bool operator==(const Row&, const Row&) = default;
};

struct FileGroup {
  std::string path;
  bool path_exact = true;
  std::vector<core::search::LineMatch> lines;
  std::optional<std::uint64_t> buffer_version;  // found in an open document's unsaved text
  std::optional<std::string> note;
  std::set<std::uint64_t> excluded_lines;  // line numbers left out of Replace in Files
  bool utf8 = true;
  bool expanded = true;
  bool excluded = false;  // the whole file is left out of Replace in Files
};

class Results {
 public:
  // Merges the files in (an already listed path gets the new lines in place)
  // and rebuilds the rows.
  void add(std::vector<core::search::FileMatches> files,
           std::optional<std::uint64_t> buffer_version, bool expanded);
  void remove(std::string_view path);
  void clear();
  // Rows, totals and the selection (kept on the same file and line) anew.
  void rebuild();
  FileGroup* group_mut(std::string_view path);
  void toggle_excluded(const Row& row);
  std::string all_text() const;
  std::string row_text(std::size_t row) const;
  // The row at an index, when it names a listed group (and line).
  std::optional<Row> row_at(std::size_t row) const;

  std::vector<FileGroup> groups;
  std::vector<Row> rows;
  std::optional<std::size_t> selected;
  std::uint64_t match_count = 0;
  std::uint64_t line_count = 0;
  std::uint64_t revision = 0;

 private:
  std::map<std::string, std::size_t, std::less<>> index_;
};

// Where a search looks.
struct Scope {
  enum class Kind : std::uint8_t { Project, Directory, OpenFiles, CurrentFile };
  Kind kind = Kind::Project;
  std::string directory;  // project-relative; empty: the project folder

  static Scope project() { return {}; }
  static Scope in_directory(std::string path) { return {Kind::Directory, std::move(path)}; }
  static Scope open_files() { return {Kind::OpenFiles, {}}; }
  static Scope current_file() { return {Kind::CurrentFile, {}}; }
  std::string label() const;
  friend bool operator==(const Scope&, const Scope&) = default;
};

struct PhaseIdle {};
struct PhasePending {};
struct PhaseRunning {
  SearchClock::time_point start;
};
struct PhaseDone {
  core::search::Summary summary;
};
using SearchPhase = std::variant<PhaseIdle, PhasePending, PhaseRunning, PhaseDone>;

// The inputs of the last search started with a non-empty query.
struct Searched {
  std::string query;
  bool whole_word = false;
  bool regex = false;
  core::search::CaseMode case_mode = core::search::CaseMode::Insensitive;
  std::string include;
  std::string exclude;
  Scope scope;
  bool hidden = false;
  bool no_ignore = false;
};

inline constexpr std::size_t kHistoryEntries = 20;

struct Panel {
  std::string query;
  std::string replacement;
  std::string include;
  std::string exclude;
  Scope scope;
  Results results;
  SearchPhase phase = PhaseIdle{};
  std::optional<Searched> last;
  std::vector<std::string> history;  // newest first
  std::uint64_t focus_request = 0;
  bool show_replace = false;
  bool show_filters = false;
  bool whole_word = false;
  bool match_case = false;
  bool regex = false;
  bool hidden = false;
  bool no_ignore = false;
  bool options_loaded = false;

  std::string status(SearchClock::time_point now) const;
  void remember(const std::string& query);
  bool searching() const {
    return std::holds_alternative<PhasePending>(phase) ||
           std::holds_alternative<PhaseRunning>(phase);
  }
};

// The glob patterns of an include or exclude field: separated by ",", blanks
// and line feeds outside braces; "\" escapes the next character.
std::vector<std::string> globs(std::string_view field);

// "{} match{} in {} file{}".
std::string counts_text(std::uint64_t matches, std::size_t files);

}  // namespace vem::workbench::search
