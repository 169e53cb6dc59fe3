#pragma once

// The question put to the user about one name collision of a copy or move:
// the planned item, why Replace is not possible (when it is not), where the
// collision stands among the plan's collisions, and the text the prompt
// shows. The window holds at most one; the collision prompt view draws it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/fileops/transfer_plan.h"

namespace vem::workbench::fileops {

// The answers, one byte each, as kept per plan item.
enum class CollisionAnswer : std::uint8_t { Skip = 0, KeepBoth = 1, Replace = 2, Cancel = 255 };

// A plan item's answer byte before it is answered.
inline constexpr std::uint8_t kUndecided = 255;

struct CollisionPrompt {
  core::fileops::PlannedItem item;
  std::string existing;             // the entry in the way
  std::optional<std::string> note;  // why Replace is not possible
  std::uint64_t op = 0;             // the running operation's id
  std::size_t position = 0;         // 1-based among the plan's collisions
  std::size_t total = 0;            // items of the plan with a collision
  std::size_t others = 0;           // later collisions of the same kind
  core::fileops::TransferKind transfer_kind = core::fileops::TransferKind::Copy;
  bool case_only = false;
  std::uint8_t view_state = 0;  // the prompt's check box: 1 applies the answer to the others
  core::fileops::CollisionKind kind = core::fileops::CollisionKind::FileOnFile;

  // The question's text.
  std::string message() const;
  // The dialog's title: "A file|folder named "{}" is in the way".
  std::string title() const;
};

// An open document as the collision and step checks see it.
struct DocumentFacts {
  std::string path;
  std::string name;  // the display name
  bool unsaved_or_deleted = false;
};

// Why Replace is not possible for the item's collision, if it is not.
std::optional<std::string> collision_note(const core::fileops::Plan& plan,
                                          const core::fileops::PlannedItem& item,
                                          std::span<const DocumentFacts> documents);

// The prompt for the first undecided collision of the plan; none when every
// collision is decided.
std::optional<CollisionPrompt> next_collision(const core::fileops::Plan& plan,
                                              std::span<const std::uint8_t> decisions,
                                              std::span<const DocumentFacts> documents,
                                              std::uint64_t op);

// Writes the answer into the decisions: for the prompt's own item, and with
// `to_others` for every undecided item whose collision is of the same kind.
void apply_answer(const core::fileops::Plan& plan, const CollisionPrompt& prompt,
                  std::uint8_t answer, bool to_others, std::vector<std::uint8_t>& decisions);

}  // namespace vem::workbench::fileops
