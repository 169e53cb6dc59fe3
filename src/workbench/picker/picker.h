#pragma once

// The one list choice a window shows at a time: its rows, what was typed,
// which rows are visible for it and which one is highlighted. Every list
// choice of a window (the command palette, quick open, Search Everywhere,
// recent files, the encoding, line-ending and theme choices) is a Picker of
// its own kind; the picker view draws it and the Workbench acts on the
// accepted row's Target. UI thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/lsp/position_encoding.h"
#include "workbench/app/commands/command_id.h"
#include "workbench/app/commands/layout/theme_id.h"
#include "workbench/app/commands/palette/palette_entries.h"
#include "workbench/app/commands/palette/palette_ranking.h"
#include "workbench/session/document_io.h"

namespace vem::workbench::picker {

enum class PickerKind : std::uint8_t {
  Commands = 0,
  CallHierarchy = 1,
  FileSymbols = 2,
  ProjectSymbols = 3,
  References = 4,
  Locations = 5,
  Fixes = 6,
  Profiles = 7,
  RunAnything = 8,
  Git = 9,
  Bookmarks = 10,
  Editor = 11,
  Android = 12,
  ShareSession = 13,
  Theme = 14,
  Files = 15,
  RecentFiles = 16,
  Everywhere = 17,
  RunConfig = 18,
};

// A file to open, at a 1-based line and column when given.
struct FileTarget {
  std::string path;
  std::optional<std::uint32_t> line;
  std::optional<std::uint32_t> column;
  friend bool operator==(const FileTarget&, const FileTarget&) = default;
};

// A place a language server named in a project file: its 0-based line and
// its column counted in the server's unit.
struct Place {
  std::string path;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  core::lsp::PositionEncoding encoding = core::lsp::PositionEncoding::Utf16;
  friend bool operator==(const Place&, const Place&) = default;
};

// What accepting a row does. The window carries out the kinds whose
// subsystems it holds; the others are chosen by pickers that land with their
// subsystems.
using Target =
    std::variant<CommandId, FileTarget, session::EditorPick, ThemeId, RunConfigTarget, Place>;

struct PickItem {
  std::string label;
  std::string detail;
  // Why the row cannot be used now: drawn dimmed, and accepting it only
  // tells the hint.
  std::optional<std::string> hint;
  Target target;
};

// The matched character positions of a row's label and detail.
using Marks = std::pair<std::vector<std::size_t>, std::vector<std::size_t>>;

// The lists of Search Everywhere, in the order Tab goes through them.
inline constexpr std::uint8_t kEverywhereTabs = 5;
std::string_view everywhere_tab_label(std::uint8_t tab);

// A row's search key: its label, a line feed and its detail, lower-cased.
std::string search_key(const PickItem& item);

class Picker {
 public:
  Picker(PickerKind kind, std::string title, std::vector<PickItem> rows);

  std::string title;
  std::string query;
  std::vector<PickItem> items;
  std::string placeholder;
  // Per row the search key, parallel to items; empty for the kinds whose
  // rows arrive ranked.
  std::vector<std::string> keys;
  // Per row the highlighted positions; may be shorter than items.
  std::vector<Marks> marks;
  std::string status;
  // The highlighted position within visible(), not a row index.
  std::size_t selected = 0;
  // The command palette's ranking; present for that kind only.
  std::optional<palette::PaletteRanking> ranked;
  // No row counts as highlighted.
  bool unselected = false;
  bool busy = false;
  // Row 0 is the extra row made from what was typed.
  bool typed = false;
  std::uint8_t tab = 0;
  PickerKind kind;

  // Whether the kind's rows arrive ranked by their owner, without keys and
  // without filtering here.
  bool arrives_ranked() const;

  void extend(std::vector<PickItem> rows);
  // Removes a row by row index, keeping the highlight on the same row while
  // it exists.
  void remove(std::size_t row);
  // The rows to show, by row index, in display order.
  std::vector<std::size_t> visible() const;
  void set_query(std::string text);
  void set_typed(std::optional<PickItem> item);

 private:
  std::vector<std::size_t> run_anything_visible() const;
  std::vector<std::size_t> default_visible() const;
};

}  // namespace vem::workbench::picker
