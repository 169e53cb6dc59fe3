#include "ui/search/search_view.h"

#include <algorithm>

#include <fmt/format.h>

#include "ui/shell/family_fonts.h"
#include "ui/shell/icons.h"
#include "ui/shell/theme.h"
#include "ui/widgets/widgets.h"

namespace vem::ui::search {
namespace {

namespace act = wsearch::search_act;
using widgets::colour;

constexpr float kPanelHeaderHeight = 31.0f;
constexpr float kPanelFieldRow = 26.0f;
constexpr float kPanelToggleSide = 24.0f;

int panel_field_resize(ImGuiInputTextCallbackData* data) {
  if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
    auto* text = static_cast<std::string*>(data->UserData);
    text->resize(static_cast<std::size_t>(data->BufTextLen));
    data->Buf = text->data();
  }
  return 0;
}

void panel_centred_text(ImDrawList* draw, ImFont* font, float size, ImVec2 centre, ImU32 col,
                        std::string_view text) {
  const ImVec2 extent =
      font->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size());
  draw->AddText(font, size, ImVec2(centre.x - extent.x / 2, centre.y - extent.y / 2), col,
                text.data(), text.data() + text.size());
}

void panel_left_text(ImDrawList* draw, ImFont* font, float size, ImVec2 at, ImU32 col,
                     std::string_view text) {
  const float height = font->CalcTextSizeA(size, FLT_MAX, 0, "A").y;
  draw->AddText(font, size, ImVec2(at.x, at.y - height / 2), col, text.data(),
                text.data() + text.size());
}

// One 24-point icon button of the header; true when the enabled button was clicked.
bool panel_header_button(const char* key, ImVec2 min, shell::Icon icon, const char* tooltip,
                         bool enabled) {
  ImGui::PushID("search-header");
  ImGui::SetCursorScreenPos(min);
  ImGui::PushID(key);
  const bool clicked = ImGui::InvisibleButton("##button", ImVec2(24, 24)) && enabled;
  const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
  ImGui::PopID();
  ImGui::PopID();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 max(min.x + 24, min.y + 24);
  if (hovered) draw->AddRectFilled(min, max, colour(slot::kHover), 3.0f);
  const ImU32 tint = !enabled  ? colour(slot::kFaint)
                     : hovered ? colour(slot::kText)
                               : colour(slot::kMuted);
  shell::paint(draw, min, max, icon, tint, 14.0f);
  if (hovered) ImGui::SetTooltip("%s", tooltip);
  return clicked;
}

// The history entry Alt+Up (older) or Alt+Down (newer) recalls, if any.
std::optional<std::string> panel_recalled(const wsearch::Panel& panel, bool older) {
  const auto& history = panel.history;
  const auto found = std::ranges::find(history, panel.query);
  if (found == history.end()) {
    return older ? std::optional(history.front()) : std::nullopt;
  }
  const auto index = static_cast<std::size_t>(found - history.begin());
  if (older) return history[std::min(index + 1, history.size() - 1)];
  if (index == 0) return std::nullopt;
  return history[index - 1];
}

bool panel_filters_active(const wsearch::Panel& panel) {
  const auto blank = [](const std::string& text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
  };
  return !blank(panel.include) || !blank(panel.exclude) || panel.hidden || panel.no_ignore;
}

bool panel_plain_button(const char* label, ImU32 text_colour, const char* tooltip) {
  ImGui::PushStyleColor(ImGuiCol_Text, text_colour);
  ImGui::PushFont(nullptr, shell::kSmallTextSize);
  const bool clicked = ImGui::Button(label);
  ImGui::PopFont();
  ImGui::PopStyleColor();
  if (tooltip != nullptr && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tooltip);
  return clicked;
}

}  // namespace

ImGuiID SearchView::query_field_id() {
  return ImGui::GetID("##search-query");
}
ImGuiID SearchView::list_id() {
  return ImGui::GetID("search-list");
}

std::string shorten_context(std::string_view text, bool keep_end) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  constexpr std::size_t kKept = 60;
  if (starts.size() <= kKept) return std::string(text);
  if (keep_end) return "…" + std::string(text.substr(starts[starts.size() - kKept]));
  return std::string(text.substr(0, starts[kKept])) + "…";
}

bool framed_text_field(const ImRect& rect, const char* id, std::string& text, const char* hint) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImGuiID widget = ImGui::GetID(id);
  const bool focused = ImGui::GetActiveID() == widget || ImGui::GetFocusID() == widget;
  draw->AddRectFilled(rect.Min, rect.Max, colour(slot::kFieldFill), 3.0f);
  draw->AddRect(rect.Min, rect.Max, colour(focused ? slot::kFocusedBorder : slot::kBorder), 3.0f);
  const ImRect inner(rect.Min.x + 6, rect.Min.y + 4, rect.Max.x - 6, rect.Max.y - 4);
  ImGui::SetCursorScreenPos(inner.Min);
  ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, (inner.GetHeight() - 13.5f) / 2));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
  ImGui::PushFont(nullptr, shell::kBodyTextSize);
  ImGui::SetNextItemWidth(inner.GetWidth());
  const bool changed =
      ImGui::InputTextWithHint(id, hint, text.data(), text.capacity() + 1,
                               ImGuiInputTextFlags_CallbackResize, panel_field_resize, &text);
  ImGui::PopFont();
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor();
  return changed;
}

std::optional<wsearch::Scope> scope_menu(const wsearch::WindowSearch& search) {
  const wsearch::Panel& panel = search.panel();
  const wsearch::ScopeChoices owner_docs = search.scope_choices();
  std::optional<wsearch::Scope> chosen;
  const auto item = [&](const wsearch::Scope& scope, bool enabled) {
    const std::string label = (scope == panel.scope ? "✓ " : "") + scope.label();
    if (widgets::menu_item(label, "", enabled)) chosen = scope;
  };
  item(wsearch::Scope::project(), true);
  if (panel.scope.kind == wsearch::Scope::Kind::Directory) item(panel.scope, true);
  if (owner_docs.active_folder) {
    const wsearch::Scope folder = wsearch::Scope::in_directory(*owner_docs.active_folder);
    if (!(panel.scope == folder)) item(folder, true);
  }
  item(wsearch::Scope::open_files(), owner_docs.any_writable);
  item(wsearch::Scope::current_file(), owner_docs.active_folder.has_value());
  if (chosen) ImGui::CloseCurrentPopup();
  return chosen;
}

void SearchView::header(const ImRect& rect, const wsearch::Panel& panel, bool project_open,
                        std::vector<wsearch::SearchAction>& actions) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float mid = rect.Min.y + kPanelHeaderHeight / 2;
  panel_left_text(draw, shell::family_font("ui-medium"), 12.5f, ImVec2(rect.Min.x + 10, mid),
                  colour(slot::kText), "Search");
  const float top = mid - 12;
  float left = rect.Max.x - 28;
  if (panel.searching()) {
    if (panel_header_button("stop", ImVec2(left, top), shell::Icon::Close, "Stop the search",
                            true)) {
      actions.emplace_back(act::Cancel{});
    }
  } else if (panel_header_button("refresh", ImVec2(left, top), shell::Icon::Refresh, "Search again",
                                 project_open && !panel.query.empty())) {
    actions.emplace_back(act::Run{});
  }
  const bool any = !panel.results.groups.empty();
  left -= 26;
  if (panel_header_button("expand", ImVec2(left, top), shell::Icon::ChevronDown, "Expand all",
                          any)) {
    actions.emplace_back(act::ExpandAll{true});
  }
  left -= 26;
  if (panel_header_button("collapse", ImVec2(left, top), shell::Icon::ChevronRight, "Collapse all",
                          any)) {
    actions.emplace_back(act::ExpandAll{false});
  }
}

std::vector<wsearch::SearchAction> SearchView::ui(const ImRect& rect,
                                                  const wsearch::WindowSearch& search,
                                                  bool project_open, SearchInstant now) {
  std::vector<wsearch::SearchAction> actions;
  const wsearch::Panel& panel = search.panel();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  header(rect, panel, project_open, actions);
  if (!project_open) {
    panel_left_text(draw, ImGui::GetFont(), shell::kBodyTextSize,
                    ImVec2(rect.Min.x + 12, rect.Min.y + kPanelHeaderHeight + 20),
                    colour(slot::kMuted), "No project is open.");
    return actions;
  }
  const ImRect body(rect.Min.x + 8, rect.Min.y + kPanelHeaderHeight + 4, rect.Max.x - 8,
                    rect.Max.y - 4);
  float y = body.Min.y;
  bool changed = false;

  // Query row.
  ImGui::PushID("search-panel");
  const ImGuiID query_id = ImGui::GetID("##search-query");
  const bool query_focused = ImGui::GetActiveID() == query_id;
  if (!query_focused) query_ = panel.query;
  bool run = false;
  bool down = false;
  if (query_focused) {
    const ImGuiIO& io = ImGui::GetIO();
    if (!panel.history.empty() && io.KeyAlt &&
        (ImGui::IsKeyPressed(ImGuiKey_UpArrow) || ImGui::IsKeyPressed(ImGuiKey_DownArrow))) {
      const bool older = ImGui::IsKeyPressed(ImGuiKey_UpArrow);
      if (auto entry = panel_recalled(panel, older)) {
        query_ = *entry;
        actions.emplace_back(act::SetText{wsearch::SearchField::Query, query_});
        changed = true;
        if (ImGuiInputTextState* state = ImGui::GetInputTextState(query_id)) {
          state->ReloadUserBufAndSelectAll();
        }
      }
    }
    if (ImGui::IsKeyPressed(ImGuiKey_Enter) || ImGui::IsKeyPressed(ImGuiKey_KeypadEnter)) {
      run = true;
    }
    if (!io.KeyMods && ImGui::IsKeyPressed(ImGuiKey_DownArrow)) down = true;
  }
  if (panel.focus_request != focus_seen) {
    focus_seen = panel.focus_request;
    ImGui::ActivateItemByID(query_id);
  }
  const ImRect query_rect(body.Min.x, y, body.Max.x - 82, y + kPanelFieldRow);
  if (framed_text_field(query_rect, "##search-query", query_, "Search in files (Alt+↑ history)")) {
    actions.emplace_back(act::SetText{wsearch::SearchField::Query, query_});
    changed = true;
  }
  struct Toggle {
    const char* label;
    const char* tooltip;
    const char* key;
    wsearch::SearchSwitch which;
    bool on;
  };
  const Toggle toggles[] = {
      {"Cc", "Match case", "case", wsearch::SearchSwitch::MatchCase, panel.match_case},
      {"W", "Whole words", "word", wsearch::SearchSwitch::WholeWord, panel.whole_word},
      {".*", "Regular expression", "regex", wsearch::SearchSwitch::Regex, panel.regex},
  };
  float toggle_left = body.Max.x - 78;
  for (const Toggle& toggle : toggles) {
    const ImVec2 min(toggle_left, y + 1);
    const ImVec2 max(min.x + kPanelToggleSide, min.y + kPanelToggleSide);
    ImGui::SetCursorScreenPos(min);
    ImGui::PushID("search-toggle");
    ImGui::PushID(toggle.key);
    if (ImGui::InvisibleButton("##toggle", ImVec2(kPanelToggleSide, kPanelToggleSide))) {
      actions.emplace_back(act::Flip{toggle.which});
      changed = true;
    }
    const bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    ImGui::PopID();
    if (toggle.on) {
      draw->AddRectFilled(min, max, colour(slot::kSelectedFocused), 3.0f);
      draw->AddRect(min, max, colour(slot::kAccent), 3.0f);
    } else if (hovered) {
      draw->AddRectFilled(min, max, colour(slot::kHover), 3.0f);
    }
    panel_centred_text(draw, shell::family_font("monospace"), 14.0f,
                       ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2),
                       colour(toggle.on ? slot::kBright : slot::kMuted), toggle.label);
    if (hovered) ImGui::SetTooltip("%s", toggle.tooltip);
    toggle_left += 26;
  }
  y += kPanelFieldRow + 4;

  // Replacement row.
  const bool replace_enabled =
      panel.last.has_value() && !panel.results.groups.empty() && !panel.searching();
  if (panel.show_replace) {
    const ImGuiID replacement_id = ImGui::GetID("##search-replacement");
    const bool replacement_focused = ImGui::GetActiveID() == replacement_id;
    if (!replacement_focused) replacement_ = panel.replacement;
    const bool enter = replacement_focused && (ImGui::IsKeyPressed(ImGuiKey_Enter) ||
                                               ImGui::IsKeyPressed(ImGuiKey_KeypadEnter));
    ImGui::PushFont(nullptr, shell::kBodyTextSize);
    const float slot_width = ImGui::CalcTextSize("Replace All…").x + 24;
    ImGui::PopFont();
    const ImRect field(body.Min.x, y, body.Max.x - slot_width - 4, y + kPanelFieldRow);
    if (framed_text_field(field, "##search-replacement", replacement_, "Replace with")) {
      actions.emplace_back(act::SetText{wsearch::SearchField::Replacement, replacement_});
    }
    ImGui::SetCursorScreenPos(ImVec2(body.Max.x - slot_width, y - 0.5f));
    const widgets::Response clicked =
        widgets::button_enabled("Replace All…", widgets::Style::Primary, replace_enabled);
    if (clicked.hovered) ImGui::SetTooltip("Shows every change before anything is replaced");
    if ((clicked.clicked || enter) && replace_enabled) actions.emplace_back(act::Preview{});
    y += kPanelFieldRow + 4;
  }

  // Controls row.
  ImGui::SetCursorScreenPos(ImVec2(body.Min.x, y));
  const std::string scope_label = panel.scope.label() + " ▾";
  if (panel_plain_button(scope_label.c_str(), colour(slot::kText), nullptr)) {
    ImGui::OpenPopup("search-scope-menu");
  }
  ImGui::SetNextWindowPos(ImVec2(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y));
  if (ImGui::BeginPopup("search-scope-menu")) {
    if (auto scope = scope_menu(search)) {
      actions.emplace_back(act::SetScope{*scope});
      changed = true;
    }
    ImGui::EndPopup();
  }
  ImGui::SameLine();
  if (panel_plain_button(panel.show_filters ? "Filters ▴" : "Filters ▾",
                         colour(panel_filters_active(panel) ? slot::kAccent : slot::kText),
                         "File masks, hidden and ignored files")) {
    actions.emplace_back(act::Flip{wsearch::SearchSwitch::ShowFilters});
  }
  ImGui::SameLine();
  if (panel_plain_button(panel.show_replace ? "Replace ▴" : "Replace ▾", colour(slot::kText),
                         nullptr)) {
    actions.emplace_back(act::Flip{wsearch::SearchSwitch::ShowReplace});
  }
  y = ImGui::GetItemRectMax().y + 4;

  // Filters.
  if (panel.show_filters) {
    const auto filter_field = [&](const char* id, std::string& text, const std::string& value,
                                  const char* hint, wsearch::SearchField field) {
      if (ImGui::GetActiveID() != ImGui::GetID(id)) text = value;
      if (framed_text_field(ImRect(body.Min.x, y, body.Max.x, y + kPanelFieldRow), id, text,
                            hint)) {
        actions.emplace_back(act::SetText{field, text});
        changed = true;
      }
      y += kPanelFieldRow + 4;
    };
    filter_field("##search-include", include_, panel.include, "Files to include: *.rs, src/**",
                 wsearch::SearchField::Include);
    filter_field("##search-exclude", exclude_, panel.exclude, "Files to exclude: *.min.js, dist",
                 wsearch::SearchField::Exclude);
    ImGui::SetCursorScreenPos(ImVec2(body.Min.x, y));
    ImGui::PushFont(nullptr, shell::kSmallTextSize);
    bool hidden = panel.hidden;
    if (ImGui::Checkbox("Hidden files", &hidden)) {
      actions.emplace_back(act::Flip{wsearch::SearchSwitch::Hidden});
      changed = true;
    }
    ImGui::SameLine();
    bool ignored = panel.no_ignore;
    if (ImGui::Checkbox("Ignored files", &ignored)) {
      actions.emplace_back(act::Flip{wsearch::SearchSwitch::NoIgnore});
      changed = true;
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Files .gitignore and .ignore leave out");
    ImGui::PopFont();
    y = ImGui::GetItemRectMax().y + 4;
  }

  if (run) actions.emplace_back(act::Run{});
  if (down && !panel.results.groups.empty()) {
    if (!panel.results.selected && !panel.results.rows.empty()) {
      actions.emplace_back(act::Select{std::size_t{0}});
    }
    focus_list_ = true;
  }
  if (changed) actions.emplace_back(act::QueryChanged{});

  // Status line.
  const auto* done = std::get_if<wsearch::PhaseDone>(&panel.phase);
  const std::uint64_t problems = done != nullptr ? done->summary.problem_count : 0;
  std::string status = panel.status(now);
  if (problems != 0) {
    status += fmt::format(" · {} file{} could not be read", problems, problems == 1 ? "" : "s");
  }
  const auto* unavailable = std::get_if<wsearch::RgNotAvailable>(&search.runtime().rg);
  if (unavailable != nullptr) status += " · built-in search";
  const bool invalid =
      done != nullptr && done->summary.outcome.kind == core::search::Outcome::Kind::InvalidPattern;
  const ImU32 status_colour = invalid         ? colour(slot::kError)
                              : problems != 0 ? colour(slot::kWarning)
                                              : colour(slot::kMuted);
  const ImRect status_row(body.Min.x, y, body.Max.x, y + 18);
  panel_left_text(draw, ImGui::GetFont(), shell::kSmallTextSize,
                  ImVec2(status_row.Min.x, status_row.GetCenter().y), status_colour,
                  widgets::elide_end(status, widgets::FontSpec{nullptr, shell::kSmallTextSize},
                                     status_row.GetWidth()));
  if (ImGui::IsMouseHoveringRect(status_row.Min, status_row.Max)) {
    if (done != nullptr && !done->summary.problems.empty()) {
      std::string tip;
      for (std::size_t i = 0; i < done->summary.problems.size() && i < 10; ++i) {
        if (i != 0) tip += '\n';
        tip += done->summary.problems[i];
      }
      ImGui::SetTooltip("%s", tip.c_str());
    } else if (unavailable != nullptr) {
      ImGui::SetTooltip("%s", fmt::format("ripgrep is not used ({}); the IDE's own search is "
                                          "slower on large projects. Install ripgrep or set its "
                                          "path in Settings → Search.",
                                          unavailable->reason)
                                  .c_str());
    }
  }
  y += 18 + 4;
  draw->AddLine(ImVec2(rect.Min.x, y), ImVec2(rect.Max.x, y), colour(slot::kDivider));
  results(ImRect(rect.Min.x, y + 1, rect.Max.x, rect.Max.y), panel, actions);
  ImGui::PopID();
  return actions;
}

}  // namespace vem::ui::search
