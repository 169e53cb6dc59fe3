// Selection by mouse and keys, activation of a row, and type-ahead find.

#include <algorithm>

#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "workbench/explorer/explorer.h"
#include "workbench/explorer/tree_path.h"

namespace vem::workbench::explorer {
namespace {

// A–Z and chars from U+00C0 up take their lower-case form; others stay.
std::string lower_for_type_ahead(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = core::unicode::decode_utf8(text, at);
    const char32_t c = decoded.scalar;
    if (c >= U'A' && c <= U'Z') {
      out.push_back(static_cast<char>(c + 32));
    } else if (c >= 0xC0) {
      std::string one;
      core::unicode::append_utf8(one, c);
      out += core::unicode::to_lower(one);
    } else {
      core::unicode::append_utf8(out, c);
    }
    at += decoded.length;
  }
  return out;
}

}  // namespace

void Explorer::select(std::optional<std::string> path) {
  const bool same_focus = focus == path;
  const bool same_set =
      path ? (selected.size() == 1 && selected.contains(*path)) : selected.empty();
  if (same_focus && same_set) return;
  selected.clear();
  if (path) selected.insert(*path);
  anchor = path;
  focus = std::move(path);
}

void Explorer::select_range(const std::string& target) {
  const std::string start = anchor ? *anchor : (focus ? *focus : target);
  if (stale) rebuild();
  const auto from = row_index(start);
  const auto to = row_index(target);
  if (from && to) {
    selected.clear();
    for (std::size_t i = std::min(*from, *to); i <= std::max(*from, *to); ++i) {
      selected.insert(rows[i].path);
    }
  } else {
    selected = {target};
    anchor = target;
  }
  focus = target;
}

void Explorer::toggle_selected(const std::string& path) {
  if (selected.erase(path) == 0) selected.insert(path);
  focus = path;
  anchor = path;
}

void Explorer::select_all() {
  if (stale) rebuild();
  selected.clear();
  for (const Row& row : rows)
    selected.insert(row.path);
}

std::optional<std::size_t> Explorer::selected_index() {
  if (!focus) return std::nullopt;
  if (stale) rebuild();
  return row_index(*focus);
}

std::vector<FilterMatch> Explorer::selection() {
  std::vector<FilterMatch> out;
  if (selected.empty()) return out;
  if (stale) rebuild();
  for (const Row& row : rows) {
    if (selected.contains(row.path)) {
      out.push_back({row.path, row.kind == EntryKind::Directory});
    }
  }
  return out;
}

Effect Explorer::activate(const std::string& path) {
  if (stale) rebuild();
  const auto index = row_index(path);
  if (!index) return Effect::nothing();
  switch (rows[*index].kind) {
    case EntryKind::File:
      return Effect::open(path);
    case EntryKind::Directory:
      return toggle(path);
    default:
      return Effect::nothing();
  }
}

std::pair<Effect, std::optional<std::size_t>> Explorer::key_with(NavKey key, std::size_t page,
                                                                 bool extend) {
  if (stale) rebuild();
  if (rows.empty()) return {Effect::nothing(), std::nullopt};
  const std::size_t count = rows.size();
  const auto current = selected_index();
  Effect effect;
  std::size_t target = 0;
  if (!current) {
    if (key == NavKey::Enter) return {Effect::nothing(), std::nullopt};
    target = key == NavKey::End ? count - 1 : 0;
  } else {
    const std::size_t i = *current;
    const Row row = rows[i];
    switch (key) {
      case NavKey::Up:
        target = i == 0 ? 0 : i - 1;
        break;
      case NavKey::Down:
        target = std::min(i + 1, count - 1);
        break;
      case NavKey::Left:
        if (row.kind == EntryKind::Directory && row.expanded) {
          effect = set_expanded(row.path, false);
          target = i;
        } else {
          const std::string& from = row.compact_from ? *row.compact_from : row.path;
          const std::size_t slash = from.rfind('/');
          if (slash == std::string::npos) {
            target = i;
          } else {
            const auto parent = row_index(from.substr(0, slash));
            if (!parent) return {Effect::nothing(), selected_index()};
            target = *parent;
          }
        }
        break;
      case NavKey::Right:
        if (row.kind == EntryKind::Directory && !row.expanded) {
          effect = set_expanded(row.path, true);
          target = i;
        } else {
          target = std::min(i + 1, count - 1);
        }
        break;
      case NavKey::Home:
        target = 0;
        break;
      case NavKey::End:
        target = count - 1;
        break;
      case NavKey::PageUp:
        target = i > page ? i - page : 0;
        break;
      case NavKey::PageDown:
        target = std::min(i + page, count - 1);
        break;
      case NavKey::Enter:
        effect = activate(row.path);
        target = i;
        break;
    }
  }
  if (stale) rebuild();
  if (rows.empty()) return {std::move(effect), std::nullopt};
  target = std::min(target, rows.size() - 1);
  const std::string t = rows[target].path;
  const bool ranged = key == NavKey::Up || key == NavKey::Down || key == NavKey::Home ||
                      key == NavKey::End || key == NavKey::PageUp || key == NavKey::PageDown;
  if (extend && ranged) {
    select_range(t);
  } else {
    select(t);
  }
  return {std::move(effect), selected_index()};
}

std::optional<std::size_t> Explorer::type_ahead_key(char32_t c, Instant now) {
  // A clock that went backwards counts as within the time-out.
  if (!type_ahead_at || now - *type_ahead_at > kTypeAheadTimeout) type_ahead.clear();
  std::string typed;
  core::unicode::append_utf8(typed, c);
  type_ahead += lower_for_type_ahead(typed);
  type_ahead_at = now;
  if (stale) rebuild();
  if (rows.empty()) return std::nullopt;
  std::size_t start = 0;
  if (focus) start = row_index(*focus).value_or(0);
  if (core::unicode::scalar_count(type_ahead) == 1) ++start;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Row& row = rows[(start + k) % rows.size()];
    if (lower_for_type_ahead(row.name).starts_with(type_ahead)) {
      const std::string path = row.path;
      select(path);
      return row_index(path);
    }
  }
  return std::nullopt;
}

}  // namespace vem::workbench::explorer
