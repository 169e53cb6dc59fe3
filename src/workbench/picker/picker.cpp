#include "workbench/picker/picker.h"

#include <algorithm>
#include <array>

#include "core/unicode/case_mapping.h"
#include "core/unicode/trim.h"
#include "workbench/app/commands/palette/palette_rank.h"

namespace vem::workbench::picker {
namespace {

bool starts_unselected(PickerKind kind) {
  return kind == PickerKind::Commands || kind == PickerKind::RunAnything;
}

bool contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

// The letters of the query, white space skipped, found in the label in order.
bool letters_in_order(std::string_view label, const std::vector<std::string>& words) {
  std::size_t from = 0;
  for (const std::string& word : words) {
    for (const char c : word) {
      const std::size_t at = label.find(c, from);
      if (at == std::string_view::npos) return false;
      from = at + 1;
    }
  }
  return true;
}

void stable_by_class(std::vector<std::pair<int, std::size_t>>& classed) {
  std::stable_sort(classed.begin(), classed.end());
}

}  // namespace

std::string_view everywhere_tab_label(std::uint8_t tab) {
  static constexpr std::array<std::string_view, kEverywhereTabs> kLabels = {
      "All", "Files", "Commands", "Symbols", "Recent Files"};
  return tab < kLabels.size() ? kLabels[tab] : std::string_view();
}

std::string search_key(const PickItem& item) {
  std::string key = item.label;
  key += '\n';
  key += item.detail;
  return core::unicode::to_lower(key);
}

Picker::Picker(PickerKind kind_, std::string title_, std::vector<PickItem> rows)
    : title(std::move(title_)),
      items(std::move(rows)),
      unselected(starts_unselected(kind_)),
      kind(kind_) {
  if (!arrives_ranked()) {
    keys.reserve(items.size());
    for (const PickItem& item : items)
      keys.push_back(search_key(item));
  }
}

bool Picker::arrives_ranked() const {
  return kind == PickerKind::ProjectSymbols || kind == PickerKind::Files ||
         kind == PickerKind::RecentFiles || kind == PickerKind::Everywhere;
}

void Picker::extend(std::vector<PickItem> rows) {
  for (PickItem& row : rows) {
    if (!arrives_ranked()) keys.push_back(search_key(row));
    items.push_back(std::move(row));
  }
}

void Picker::remove(std::size_t row) {
  if (row >= items.size() || (row == 0 && typed)) return;
  const std::vector<std::size_t> before = visible();
  std::optional<std::size_t> highlighted;
  if (selected < before.size() && before[selected] != row) {
    highlighted = before[selected] > row ? before[selected] - 1 : before[selected];
  }
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(row));
  if (row < keys.size()) keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(row));
  if (row < marks.size()) marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(row));
  const std::vector<std::size_t> after = visible();
  if (highlighted) {
    const auto at = std::find(after.begin(), after.end(), *highlighted);
    if (at != after.end()) selected = static_cast<std::size_t>(at - after.begin());
  }
  selected = after.empty() ? 0 : std::min(selected, after.size() - 1);
}

std::vector<std::size_t> Picker::visible() const {
  if (ranked) {
    std::vector<std::size_t> order;
    for (const std::size_t row : ranked->ranked()) {
      if (row < items.size()) order.push_back(row);
    }
    return order;
  }
  if (arrives_ranked()) {
    std::vector<std::size_t> all(items.size());
    for (std::size_t i = 0; i < all.size(); ++i)
      all[i] = i;
    return all;
  }
  if (kind == PickerKind::RunAnything) return run_anything_visible();
  return default_visible();
}

std::vector<std::size_t> Picker::run_anything_visible() const {
  const std::string q = core::unicode::to_lower(core::unicode::trim_white_space(query));
  const std::vector<std::string> words = palette::words_of(q);
  std::vector<std::size_t> order;
  std::size_t first = 0;
  std::optional<std::string_view> typed_label;
  if (typed && !items.empty()) {
    order.push_back(0);
    typed_label = items[0].label;
    first = 1;
  }
  std::vector<std::pair<int, std::size_t>> classed;
  for (std::size_t i = first; i < items.size(); ++i) {
    if (typed_label && items[i].label == *typed_label) continue;
    if (words.empty()) {
      order.push_back(i);
      continue;
    }
    const std::string label = core::unicode::to_lower(items[i].label);
    const std::string detail = core::unicode::to_lower(items[i].detail);
    int cls = -1;
    if (label.starts_with(q)) {
      cls = 0;
    } else if (std::all_of(words.begin(), words.end(), [&](const std::string& word) {
                 return contains(label, word) || contains(detail, word);
               })) {
      cls = 1;
    } else if (letters_in_order(label, words)) {
      cls = 2;
    }
    if (cls >= 0) classed.emplace_back(cls, i);
  }
  stable_by_class(classed);
  for (const auto& [cls, row] : classed)
    order.push_back(row);
  return order;
}

std::vector<std::size_t> Picker::default_visible() const {
  const std::string q = core::unicode::to_lower(query);
  const std::vector<std::string> words = palette::words_of(q);
  std::vector<std::size_t> order;
  if (words.empty()) {
    for (std::size_t i = 0; i < items.size(); ++i)
      order.push_back(i);
    return order;
  }
  const std::string_view prefix = core::unicode::trim_white_space(q);
  const bool parallel = keys.size() == items.size();
  std::vector<std::pair<int, std::size_t>> classed;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string made = parallel ? std::string() : search_key(items[i]);
    const std::string_view key = parallel ? std::string_view(keys[i]) : std::string_view(made);
    const bool kept = std::all_of(words.begin(), words.end(),
                                  [&](const std::string& word) { return contains(key, word); });
    if (!kept) continue;
    const std::string_view label = key.substr(0, key.find('\n'));
    classed.emplace_back(label.starts_with(prefix) ? 0 : 1, i);
  }
  stable_by_class(classed);
  for (const auto& [cls, row] : classed)
    order.push_back(row);
  return order;
}

void Picker::set_query(std::string text) {
  if (text == query) return;
  query = std::move(text);
  selected = 0;
  if (ranked) {
    ranked->set_text(query);
    if (kind == PickerKind::Commands) unselected = ranked->unchosen();
  }
  if (kind == PickerKind::RunAnything) {
    unselected = core::unicode::trim_white_space(query).empty();
  }
}

void Picker::set_typed(std::optional<PickItem> item) {
  if (item) {
    std::string key = search_key(*item);
    if (typed) {
      items[0] = std::move(*item);
      if (!keys.empty()) keys[0] = std::move(key);
    } else {
      items.insert(items.begin(), std::move(*item));
      if (!arrives_ranked()) keys.insert(keys.begin(), std::move(key));
    }
    typed = true;
    return;
  }
  if (typed) {
    items.erase(items.begin());
    if (!keys.empty()) keys.erase(keys.begin());
  }
  typed = false;
}

}  // namespace vem::workbench::picker
