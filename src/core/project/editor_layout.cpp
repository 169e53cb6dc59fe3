#include "core/project/editor_layout.h"

#include <cmath>

#include "core/json/fields.h"

namespace vem::core::project {
namespace {

using json::Node;
using json::Object;
using json::Record;
using json::Value;

template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};

enum class TerminalType : std::uint8_t { Shell, Claude };
constexpr json::EnumName<TerminalType> kTerminalTypes[] = {{TerminalType::Shell, "shell"},
                                                           {TerminalType::Claude, "claude"}};

enum class SplitType : std::uint8_t { Group, Split };
constexpr json::EnumName<SplitType> kSplitTypes[] = {{SplitType::Group, "group"},
                                                     {SplitType::Split, "split"}};

constexpr json::EnumName<SplitAxis> kAxes[] = {{SplitAxis::Row, "row"},
                                               {SplitAxis::Column, "column"}};

Status read_json(const Node& node, TerminalType& out) {
  return json::read_enum(node, out, kTerminalTypes);
}

Status read_json(const Node& node, SplitType& out) {
  return json::read_enum(node, out, kSplitTypes);
}

// The "type" of an internally tagged record, wherever it stands among its keys.
template <typename Type>
Status read_tag(const Node& node, std::string_view name, Type& out) {
  if (node.value().if_object() == nullptr) return fail(node.type_error(name));
  Record record(node, name);
  record.required("type", out);
  return record.finish();
}

// A split's ratio: any JSON number, to the nearest float; beyond the float
// range it becomes infinite instead of failing.
struct Ratio {
  float value = 0.5f;
};

Status read_json(const Node& node, Ratio& out) {
  double wide = 0;
  if (Status status = json::read_value(node, wide); !status) return status;
  out.value = static_cast<float>(wide);
  return {};
}

}  // namespace

bool same_tab_paths(std::span<const TabState> a, std::span<const TabState> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].path != b[i].path) return false;
  }
  return true;
}

SplitState::Split::Split(SplitAxis axis, float ratio, SplitState first, SplitState second)
    : axis(axis),
      ratio(ratio),
      first(std::make_unique<SplitState>(std::move(first))),
      second(std::make_unique<SplitState>(std::move(second))) {}

SplitState::Split::Split(const Split& other)
    : axis(other.axis),
      ratio(other.ratio),
      first(other.first ? std::make_unique<SplitState>(*other.first) : nullptr),
      second(other.second ? std::make_unique<SplitState>(*other.second) : nullptr) {}

SplitState::Split& SplitState::Split::operator=(const Split& other) {
  if (this != &other) *this = Split(other);
  return *this;
}

SplitState::Split::~Split() = default;

bool operator==(const SplitState::Split& a, const SplitState::Split& b) {
  const auto same = [](const std::unique_ptr<SplitState>& x, const std::unique_ptr<SplitState>& y) {
    return x && y ? *x == *y : x == y;
  };
  return a.axis == b.axis && a.ratio == b.ratio && same(a.first, b.first) &&
         same(a.second, b.second);
}

// ---- Keys ----------------------------------------------------------------------

template <json::RecordOf<TabState> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("path", self.path, json::Key::Required);
  visit("line", self.line);
  visit("column", self.column);
  visit("scrollLine", self.scroll_line);
}

template <json::RecordOf<ProfileRef> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("id", self.id, json::Key::Required);
  visit("name", self.name);
}

template <json::RecordOf<TerminalState> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("title", self.title, json::Key::OmitEmpty);
  visit("cwd", self.cwd);
  visit("kind", self.kind, json::Key::Required);
  visit("profile", self.profile, json::Key::OmitEmpty);
}

template <json::RecordOf<ViewState> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("path", self.path, json::Key::Required);
  visit("line", self.line);
  visit("column", self.column);
  visit("scrollLine", self.scroll_line);
  visit("pinned", self.pinned, json::Key::OmitEmpty);
  visit("folds", self.folds, json::Key::OmitEmpty);
}

template <json::RecordOf<GroupState> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("tabs", self.tabs, json::Key::Required);
  visit("active", self.active, json::Key::OmitEmpty);
}

template <json::RecordOf<EditorLayoutState> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("groups", self.groups, json::Key::Required);
  visit("split", self.split, json::Key::Required);
  visit("activeGroup", self.active_group);
}

// ---- Reading -------------------------------------------------------------------

Status read_json(const Node& node, TabState& out) {
  return json::read_fields(node, out, "TabState");
}

Status read_json(const Node& node, TerminalKind& out) {
  TerminalType type = TerminalType::Shell;
  if (Status status = read_tag(node, "internally tagged enum TerminalKind", type); !status) {
    return status;
  }
  if (type == TerminalType::Shell) {
    // Every other key of a shell is skipped, a stray "sessionId" included.
    out.value = TerminalKind::Shell{};
    return {};
  }
  TerminalKind::Claude claude;
  Record record(node, "variant TerminalKind::Claude");
  record.field("sessionId", claude.session_id);
  if (Status status = record.finish(); !status) return status;
  out.value = std::move(claude);
  return {};
}

Status read_json(const Node& node, ProfileRef& out) {
  return json::read_fields(node, out, "ProfileRef");
}

Status read_json(const Node& node, TerminalState& out) {
  return json::read_fields(node, out, "TerminalState");
}

Status read_json(const Node& node, Fold& out) {
  const json::Array* pair = node.value().if_array();
  if (pair == nullptr) return fail(node.type_error("a fold of two line numbers"));
  if (pair->size() != 2) {
    return fail(node.error("invalid length, expected a fold of two line numbers"));
  }
  if (Status status = json::read_value(node.element(0, (*pair)[0]), out.start); !status) {
    return status;
  }
  return json::read_value(node.element(1, (*pair)[1]), out.end);
}

Status read_json(const Node& node, ViewState& out) {
  return json::read_fields(node, out, "ViewState");
}

Status read_json(const Node& node, GroupState& out) {
  return json::read_fields(node, out, "GroupState");
}

Status read_json(const Node& node, SplitAxis& out) {
  return json::read_enum(node, out, kAxes);
}

Status read_json(const Node& node, SplitState& out) {
  SplitType type = SplitType::Group;
  if (Status status = read_tag(node, "internally tagged enum SplitState", type); !status) {
    return status;
  }
  if (type == SplitType::Group) {
    SplitState::Group group{0};
    Record record(node, "variant SplitState::Group");
    record.required("index", group.index);
    if (Status status = record.finish(); !status) return status;
    out.node = group;
    return {};
  }
  Ratio ratio;
  SplitState::Split split;
  SplitState first;
  SplitState second;
  Record record(node, "variant SplitState::Split");
  record.required("axis", split.axis)
      .required("ratio", ratio)
      .required("first", first)
      .required("second", second);
  if (Status status = record.finish(); !status) return status;
  out.node = SplitState::Split(split.axis, ratio.value, std::move(first), std::move(second));
  return {};
}

Status read_json(const Node& node, EditorLayoutState& out) {
  return json::read_fields(node, out, "EditorLayoutState");
}

// ---- Writing -------------------------------------------------------------------

Value to_json(const TabState& tab) {
  return json::write_fields(tab);
}

Value to_json(const TerminalKind& kind) {
  Object object;
  std::visit(Overloaded{
                 [&](const TerminalKind::Shell&) { object.add("type", "shell"); },
                 [&](const TerminalKind::Claude& claude) {
                   object.add("type", "claude");
                   if (claude.session_id) object.add("sessionId", *claude.session_id);
                 },
             },
             kind.value);
  return object;
}

Value to_json(const ProfileRef& profile) {
  return json::write_fields(profile);
}

Value to_json(const TerminalState& terminal) {
  return json::write_fields(terminal);
}

Value to_json(const Fold& fold) {
  return json::Array{Value(fold.start), Value(fold.end)};
}

Value to_json(const ViewState& view) {
  return json::write_fields(view);
}

Value to_json(const GroupState& group) {
  return json::write_fields(group);
}

Value to_json(SplitAxis axis) {
  return json::enum_value(axis, kAxes);
}

Value to_json(const SplitState& split) {
  Object object;
  std::visit(Overloaded{
                 [&](const SplitState::Group& group) {
                   object.add("type", "group");
                   object.add("index", group.index);
                 },
                 [&](const SplitState::Split& divided) {
                   object.add("type", "split");
                   object.add("axis", divided.axis);
                   // A ratio without a JSON form would make the file unreadable.
                   object.add("ratio", std::isfinite(divided.ratio) ? divided.ratio : 0.5f);
                   object.add("first", *divided.first);
                   object.add("second", *divided.second);
                 },
             },
             split.node);
  return object;
}

Value to_json(const EditorLayoutState& editor) {
  return json::write_fields(editor);
}

}  // namespace vem::core::project
