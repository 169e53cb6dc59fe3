#pragma once

// The records of a window's saved tabs, terminals and editor groups, as they
// stand in the project's "workspace.json". Each record reads leniently by key
// (a key it does not know is skipped and not written back) and strictly by
// value: a missing required key, a repeated key, null outside the optional
// parts or a wrongly typed value makes the whole file invalid. Reading checks
// no counts and no relations between values; the cleaning of the whole state
// does what checking there is.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/error/core_error.h"
#include "core/json/read.h"
#include "core/json/value.h"

namespace vem::core::project {

// One open file tab. Lines count from 0; a column counts characters.
struct TabState {
  std::string path;  // required
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::uint32_t scroll_line = 0;

  friend bool operator==(const TabState&, const TabState&) = default;
};

// True when both arrays have the same length and the same path at every
// position; cursors and scroll lines play no part. The window's periodic
// check uses this, so moving a cursor alone causes no save.
bool same_tab_paths(std::span<const TabState> a, std::span<const TabState> b);

// What runs in a terminal tab. Written as an object whose "type" is "shell"
// or "claude".
struct TerminalKind {
  struct Shell {
    friend bool operator==(const Shell&, const Shell&) = default;
  };
  struct Claude {
    std::optional<std::string> session_id;  // the Claude Code session the tab continues
    friend bool operator==(const Claude&, const Claude&) = default;
  };
  std::variant<Shell, Claude> value;

  friend bool operator==(const TerminalKind&, const TerminalKind&) = default;
};

// The environment profile applied to a terminal's shell.
struct ProfileRef {
  std::string id;    // required
  std::string name;  // as it was when saved; shown only when the profile is gone

  friend bool operator==(const ProfileRef&, const ProfileRef&) = default;
};

struct TerminalState {
  std::optional<std::string> title;
  std::string cwd;    // relative to the project root; empty for the root itself
  TerminalKind kind;  // required
  std::optional<ProfileRef> profile;

  friend bool operator==(const TerminalState&, const TerminalState&) = default;
};

// A collapsed fold of a view: its first and last line. Written as [start, end].
struct Fold {
  std::uint32_t start = 0;
  std::uint32_t end = 0;

  friend bool operator==(const Fold&, const Fold&) = default;
};

// One view in an editor group.
struct ViewState {
  std::string path;  // required
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::uint32_t scroll_line = 0;
  bool pinned = false;
  std::vector<Fold> folds;

  friend bool operator==(const ViewState&, const ViewState&) = default;
};

struct GroupState {
  std::vector<ViewState> tabs;          // required, may be empty
  std::optional<std::uint64_t> active;  // position in tabs of the active view

  friend bool operator==(const GroupState&, const GroupState&) = default;
};

enum class SplitAxis : std::uint8_t {
  Row,     // "row": side by side, first on the left
  Column,  // "column": one above the other, first on top
};

// A node of the split tree that places the groups in the editor area: a leaf
// showing one group, or an area divided in two. Copies are deep.
struct SplitState {
  struct Group {
    std::uint64_t index;  // position in EditorLayoutState::groups; not checked on reading
    friend bool operator==(const Group&, const Group&) = default;
  };
  struct Split {
    SplitAxis axis = SplitAxis::Row;
    // The share of the divided length that goes to `first`. A number beyond
    // the float range reads as infinite; a ratio that is not finite is written
    // as 0.5, so that the file stays readable.
    float ratio = 0.5f;
    std::unique_ptr<SplitState> first;   // never null
    std::unique_ptr<SplitState> second;  // never null

    Split() = default;
    Split(SplitAxis axis, float ratio, SplitState first, SplitState second);
    Split(const Split& other);
    Split& operator=(const Split& other);
    Split(Split&&) noexcept = default;
    Split& operator=(Split&&) noexcept = default;
    ~Split();
    friend bool operator==(const Split& a, const Split& b);
  };
  std::variant<Group, Split> node = Group{0};

  friend bool operator==(const SplitState&, const SplitState&) = default;
};

// The editor area: its groups and the tree that arranges them.
struct EditorLayoutState {
  std::vector<GroupState> groups;  // required
  SplitState split;                // required
  std::uint64_t active_group = 0;

  friend bool operator==(const EditorLayoutState&, const EditorLayoutState&) = default;
};

Status read_json(const json::Node& node, TabState& out);
Status read_json(const json::Node& node, TerminalKind& out);
Status read_json(const json::Node& node, ProfileRef& out);
Status read_json(const json::Node& node, TerminalState& out);
Status read_json(const json::Node& node, Fold& out);
Status read_json(const json::Node& node, ViewState& out);
Status read_json(const json::Node& node, GroupState& out);
Status read_json(const json::Node& node, SplitAxis& out);
Status read_json(const json::Node& node, SplitState& out);
Status read_json(const json::Node& node, EditorLayoutState& out);

json::Value to_json(const TabState& tab);
json::Value to_json(const TerminalKind& kind);
json::Value to_json(const ProfileRef& profile);
json::Value to_json(const TerminalState& terminal);
json::Value to_json(const Fold& fold);
json::Value to_json(const ViewState& view);
json::Value to_json(const GroupState& group);
json::Value to_json(SplitAxis axis);
json::Value to_json(const SplitState& split);
json::Value to_json(const EditorLayoutState& editor);

}  // namespace vem::core::project
