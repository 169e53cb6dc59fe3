#include "workbench/search/search_action.h"
#include "workbench/search/window_search.h"

namespace vem::workbench::search {
namespace {

struct SearchApplier {
  WindowSearch& search;
  Instant now;

  Panel& panel() { return search.panel(); }

  void operator()(const search_act::SetText& a) {
    switch (a.field) {
      case SearchField::Query:
        panel().query = a.text;
        break;
      case SearchField::Replacement:
        panel().replacement = a.text;
        break;
      case SearchField::Include:
        panel().include = a.text;
        break;
      case SearchField::Exclude:
        panel().exclude = a.text;
        break;
    }
  }
  void operator()(const search_act::Flip& a) {
    Panel& p = panel();
    bool* flag = nullptr;
    switch (a.which) {
      case SearchSwitch::MatchCase:
        flag = &p.match_case;
        break;
      case SearchSwitch::WholeWord:
        flag = &p.whole_word;
        break;
      case SearchSwitch::Regex:
        flag = &p.regex;
        break;
      case SearchSwitch::Hidden:
        flag = &p.hidden;
        break;
      case SearchSwitch::NoIgnore:
        flag = &p.no_ignore;
        break;
      case SearchSwitch::ShowFilters:
        flag = &p.show_filters;
        break;
      case SearchSwitch::ShowReplace:
        flag = &p.show_replace;
        break;
    }
    *flag = !*flag;
  }
  void operator()(const search_act::SetScope& a) { panel().scope = a.scope; }
  void operator()(const search_act::QueryChanged&) { search.search_query_changed(now); }
  void operator()(const search_act::Run&) { search.run_search(now, true); }
  void operator()(const search_act::Cancel&) { search.cancel_search(); }
  void operator()(const search_act::ExpandAll& a) {
    for (FileGroup& group : panel().results.groups)
      group.expanded = a.expanded;
    panel().results.rebuild();
  }
  void operator()(const search_act::SetExpanded& a) {
    Results& results = panel().results;
    if (a.group >= results.groups.size() || results.groups[a.group].expanded == a.expanded) return;
    results.groups[a.group].expanded = a.expanded;
    results.rebuild();
  }
  void operator()(const search_act::Select& a) {
    Results& results = panel().results;
    if (a.row && *a.row >= results.rows.size()) return;
    results.selected = a.row;
  }
  void operator()(const search_act::Open& a) { search.open_search_row(a.row, now); }
  void operator()(const search_act::ToggleExcluded& a) { panel().results.toggle_excluded(a.row); }
  void operator()(const search_act::Preview& a) { search.preview_replace(a.row, now); }
  void operator()(const search_act::IncludeEdits& a) {
    auto& preview = search.preview();
    if (!preview || a.file >= preview->files.size()) return;
    PreviewFile& file = preview->files[a.file];
    if (!a.edit) {
      file.included.assign(file.included.size(), a.included);
    } else if (*a.edit < file.included.size()) {
      file.included[*a.edit] = a.included;
    }
  }
  void operator()(const search_act::FlipPreviewFile& a) {
    auto& preview = search.preview();
    if (preview && a.file < preview->files.size()) {
      preview->files[a.file].expanded = !preview->files[a.file].expanded;
    }
  }
  void operator()(const search_act::Apply&) { search.apply_replace(now); }
  void operator()(const search_act::ClosePreview&) { search.close_preview(); }
  void operator()(const search_act::PreviewAgain&) {
    if (!search.close_preview()) return;
    search.preview_replace(std::nullopt, now);
  }
};

}  // namespace

void apply_search_action(WindowSearch& search, const SearchAction& action, Instant now) {
  std::visit(SearchApplier{search, now}, action);
}

}  // namespace vem::workbench::search
