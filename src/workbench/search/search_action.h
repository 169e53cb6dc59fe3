#pragma once

// What the Find in Files panel and the replace preview ask of the window in
// one frame; the shell carries the actions out after drawing, in order.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "workbench/search/results.h"

namespace vem::workbench::search {

enum class SearchField : std::uint8_t { Query, Replacement, Include, Exclude };
enum class SearchSwitch : std::uint8_t {
  MatchCase,
  WholeWord,
  Regex,
  Hidden,
  NoIgnore,
  ShowFilters,
  ShowReplace,
};

namespace search_act {
struct SetText {
  SearchField field = SearchField::Query;
  std::string text;
  friend bool operator==(const SetText&, const SetText&) = default;
};
struct Flip {
  SearchSwitch which = SearchSwitch::MatchCase;
  friend bool operator==(const Flip&, const Flip&) = default;
};
struct SetScope {
  Scope scope;
  friend bool operator==(const SetScope&, const SetScope&) = default;
};
// The query, a switch, the scope or a filter changed (live search).
struct QueryChanged {
  friend bool operator==(const QueryChanged&, const QueryChanged&) = default;
};
struct Run {
  friend bool operator==(const Run&, const Run&) = default;
};
struct Cancel {
  friend bool operator==(const Cancel&, const Cancel&) = default;
};
struct ExpandAll {
  bool expanded = true;
  friend bool operator==(const ExpandAll&, const ExpandAll&) = default;
};
struct SetExpanded {
  std::size_t group = 0;
  bool expanded = true;
  friend bool operator==(const SetExpanded&, const SetExpanded&) = default;
};
struct Select {
  std::optional<std::size_t> row;
  friend bool operator==(const Select&, const Select&) = default;
};
struct Open {
  Row row;
  friend bool operator==(const Open&, const Open&) = default;
};
struct ToggleExcluded {
  Row row;
  friend bool operator==(const ToggleExcluded&, const ToggleExcluded&) = default;
};
// Replace in Files for every result (no row) or for one file or line row.
struct Preview {
  std::optional<Row> row;
  friend bool operator==(const Preview&, const Preview&) = default;
};
// The replace preview's check boxes and its file rows' folding.
struct IncludeEdits {
  std::size_t file = 0;
  std::optional<std::size_t> edit;  // none: every edit of the file
  bool included = true;
  friend bool operator==(const IncludeEdits&, const IncludeEdits&) = default;
};
struct FlipPreviewFile {
  std::size_t file = 0;
  friend bool operator==(const FlipPreviewFile&, const FlipPreviewFile&) = default;
};
struct Apply {
  friend bool operator==(const Apply&, const Apply&) = default;
};
struct ClosePreview {
  friend bool operator==(const ClosePreview&, const ClosePreview&) = default;
};
struct PreviewAgain {
  friend bool operator==(const PreviewAgain&, const PreviewAgain&) = default;
};
}  // namespace search_act

using SearchAction =
    std::variant<search_act::SetText, search_act::Flip, search_act::SetScope,
                 search_act::QueryChanged, search_act::Run, search_act::Cancel,
                 search_act::ExpandAll, search_act::SetExpanded, search_act::Select,
                 search_act::Open, search_act::ToggleExcluded, search_act::Preview,
                 search_act::IncludeEdits, search_act::FlipPreviewFile, search_act::Apply,
                 search_act::ClosePreview, search_act::PreviewAgain>;

class WindowSearch;

// Carries one action out on the window's search state.
void apply_search_action(WindowSearch& search, const SearchAction& action,
                         std::chrono::steady_clock::time_point now);

}  // namespace vem::workbench::search
