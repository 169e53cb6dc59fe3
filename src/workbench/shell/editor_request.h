#pragma once

// What the editor area's views ask of the Workbench while they draw: tab and
// group changes, the find bar's edits and buttons, the prompts' texts and
// keys, and the disk banner's buttons. They travel as one shell action and
// are carried out after the pass (apply_editor_request).

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "workbench/groups/editor_groups.h"

namespace vem::workbench::shell {

namespace edit {
struct ActivateTab {
  std::uint64_t view = 0;
  friend bool operator==(const ActivateTab&, const ActivateTab&) = default;
};
struct ActivateGroup {
  std::uint64_t group = 0;
  friend bool operator==(const ActivateGroup&, const ActivateGroup&) = default;
};
struct CloseViews {
  std::vector<std::uint64_t> views;
  friend bool operator==(const CloseViews&, const CloseViews&) = default;
};
struct CloseTabsToRight {
  std::uint64_t view = 0;
  friend bool operator==(const CloseTabsToRight&, const CloseTabsToRight&) = default;
};
struct CloseGroup {
  std::uint64_t group = 0;
  friend bool operator==(const CloseGroup&, const CloseGroup&) = default;
};
struct SetPinned {
  std::uint64_t view = 0;
  bool pinned = false;
  friend bool operator==(const SetPinned&, const SetPinned&) = default;
};
// The tab menu's group rows: the tab is made active first.
struct SplitEditor {
  std::uint64_t view = 0;
  groups::SplitDirection direction = groups::SplitDirection::Right;
  friend bool operator==(const SplitEditor&, const SplitEditor&) = default;
};
struct MoveToGroup {
  std::uint64_t view = 0;
  friend bool operator==(const MoveToGroup&, const MoveToGroup&) = default;
};
struct OpenInOtherGroup {
  std::uint64_t view = 0;
  friend bool operator==(const OpenInOtherGroup&, const OpenInOtherGroup&) = default;
};
struct SetSplitRatio {
  std::vector<bool> path;
  float ratio = 0.5f;
  friend bool operator==(const SetSplitRatio&, const SetSplitRatio&) = default;
};
struct DropTab {
  std::uint64_t view = 0;
  std::uint64_t group = 0;
  std::optional<groups::SplitDirection> zone;
  std::optional<std::size_t> index;
  friend bool operator==(const DropTab&, const DropTab&) = default;
};

enum class FindOption : std::uint8_t { MatchCase, WholeWord, Regex, PreserveCase, ReplaceRow };
struct FindTexts {
  std::string query;
  std::string replacement;
  friend bool operator==(const FindTexts&, const FindTexts&) = default;
};
struct FindSet {
  FindOption option = FindOption::MatchCase;
  bool value = false;
  friend bool operator==(const FindSet&, const FindSet&) = default;
};
// The find bar's one-shot steps, in the order the bar carries them out.
enum class FindStep : std::uint8_t {
  FocusTaken,  // the query field took the focus the bar was opened with
  ToggleInSelection,
  ReplaceOne,
  ReplaceAll,
  Next,
  Previous,
  Close,
};
struct Find {
  FindStep step = FindStep::Next;
  friend bool operator==(const Find&, const Find&) = default;
};

enum class PromptStep : std::uint8_t { Submit, Cancel };
struct GotoText {
  std::string text;
  friend bool operator==(const GotoText&, const GotoText&) = default;
};
struct Goto {
  PromptStep step = PromptStep::Submit;
  friend bool operator==(const Goto&, const Goto&) = default;
};
struct RenameText {
  std::string text;
  friend bool operator==(const RenameText&, const RenameText&) = default;
};
struct Rename {
  PromptStep step = PromptStep::Submit;
  friend bool operator==(const Rename&, const Rename&) = default;
};

// The disk-change banner's buttons.
enum class DiskChoice : std::uint8_t { OverwriteDisk, LoadDiskVersion, Compare, SaveToRecreate };
struct Disk {
  std::string path;
  DiskChoice choice = DiskChoice::Compare;
  friend bool operator==(const Disk&, const Disk&) = default;
};

// The language-tools offer's answer: "Allow" or "Not Now".
struct TrustTools {
  bool allow = false;
  friend bool operator==(const TrustTools&, const TrustTools&) = default;
};
}  // namespace edit

using EditorRequest =
    std::variant<edit::ActivateTab, edit::ActivateGroup, edit::CloseViews, edit::CloseTabsToRight,
                 edit::CloseGroup, edit::SetPinned, edit::SplitEditor, edit::MoveToGroup,
                 edit::OpenInOtherGroup, edit::SetSplitRatio, edit::DropTab, edit::FindTexts,
                 edit::FindSet, edit::Find, edit::GotoText, edit::Goto, edit::RenameText,
                 edit::Rename, edit::Disk, edit::TrustTools>;

}  // namespace vem::workbench::shell
