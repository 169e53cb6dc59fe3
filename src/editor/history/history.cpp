#include "editor/history/history.h"

#include "core/unicode/properties.h"
#include "editor/text/utf8.h"

namespace vem::editor::history {
namespace {

namespace utf8 = text::utf8;

bool all_white_space(std::string_view s) {
  for (std::size_t i = 0; i < s.size();
       i += utf8::sequence_length(static_cast<unsigned char>(s[i])))
    if (!core::unicode::is_white_space(utf8::decode(s, i))) return false;
  return true;
}

bool ends_in_white_space(std::string_view s) {
  return !s.empty() && core::unicode::is_white_space(utf8::decode_before(s, s.size()));
}

// The single change of n merged after o, or nothing when they do not chain.
std::optional<Change> merged(const Change& o, const Change& n, EditKind kind) {
  if (kind == EditKind::Typing) {
    if (!o.removed.empty() || !n.removed.empty()) return std::nullopt;
    if (n.pos != o.pos + utf8::count_chars(o.inserted)) return std::nullopt;
    if (n.inserted.find('\n') != std::string::npos) return std::nullopt;
    if (all_white_space(n.inserted) != ends_in_white_space(o.inserted)) return std::nullopt;
    return Change{o.pos, {}, o.inserted + n.inserted};
  }
  if (!o.inserted.empty() || !n.inserted.empty()) return std::nullopt;
  if (n.pos + utf8::count_chars(n.removed) == o.pos)
    return Change{n.pos, n.removed + o.removed, {}};
  if (n.pos == o.pos) return Change{n.pos, o.removed + n.removed, {}};
  return std::nullopt;
}

}  // namespace

void History::record(std::vector<Change> changes, selection::Selection before,
                     selection::Selection after, EditKind kind) {
  if (changes.empty()) return;
  redo.clear();
  std::optional<std::uint64_t> taken;
  if (changes.size() == 1 && kind != EditKind::Other && !sealed && !undo.empty() &&
      undo.back().kind == kind && undo.back().changes.size() == 1 &&
      undo.back().version == version) {
    taken = next_version++;
    Transaction& last = undo.back();
    if (std::optional<Change> m = merged(last.changes.front(), changes.front(), kind)) {
      last.changes.front() = std::move(*m);
      last.after = std::move(after);
      last.version = *taken;
      version = *taken;
      return;
    }
  }
  const std::uint64_t v = taken ? *taken : next_version++;
  undo.push_back(
      Transaction{std::move(changes), std::move(before), std::move(after), version, v, kind});
  if (undo.size() > limit) undo.pop_front();
  version = v;
  sealed = false;
}

}  // namespace vem::editor::history
