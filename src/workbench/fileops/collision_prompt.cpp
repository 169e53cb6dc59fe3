#include "workbench/fileops/collision_prompt.h"

#include <fmt/format.h>

#include "core/fileops/project_paths.h"

namespace vem::workbench::fileops {
namespace {

namespace cf = core::fileops;
using cf::CollisionKind;

bool existing_is_folder(CollisionKind kind) {
  return kind == CollisionKind::FolderOnFolder || kind == CollisionKind::FileOnFolder;
}

}  // namespace

std::string CollisionPrompt::message() const {
  const char* verb = transfer_kind == cf::TransferKind::Copy ? "Copying" : "Moving";
  const std::size_t slash = existing.rfind('/');
  const std::string where = slash == std::string::npos
                                ? std::string("the project folder")
                                : fmt::format("\"{}/\"", existing.substr(0, slash));
  const char* what = existing_is_folder(kind) ? "a folder" : "a file";
  std::string text = fmt::format("{} \"{}\": {} already has {} \"{}\"", verb, item.source, where,
                                 what, cf::name_of(existing));
  if (case_only) text += " (the names differ only in case, which this file system ignores)";
  text += ".";
  switch (kind) {
    case CollisionKind::FileOnFolder:
    case CollisionKind::FolderOnFile:
      text += " Replace moves the existing entry to the trash first.";
      break;
    case CollisionKind::FolderOnFolder:
      text += " Folders are never merged: Replace moves the existing folder to the trash first.";
      break;
    case CollisionKind::FileOnFile:
      text += " Replace moves the existing file to the trash first.";
      break;
  }
  if (note) {
    text += " ";
    text += *note;
  }
  return text;
}

std::string CollisionPrompt::title() const {
  return fmt::format("A {} named \"{}\" is in the way", item.is_folder ? "folder" : "file",
                     cf::name_of(item.destination));
}

std::optional<std::string> collision_note(const cf::Plan& plan, const cf::PlannedItem& item,
                                          std::span<const DocumentFacts> documents) {
  if (!item.collision) return std::nullopt;
  const cf::Collision& collision = *item.collision;
  if (collision.with_planned) return "Another entry of this operation has that name.";
  const std::string& existing = collision.existing;
  bool contains_source = existing.empty();
  for (const cf::PlannedItem& other : plan.items) {
    if (cf::is_within(other.source, existing)) contains_source = true;
  }
  if (contains_source) return "It contains an entry of this operation.";
  std::string names;
  for (const DocumentFacts& document : documents) {
    if (!document.unsaved_or_deleted || !cf::is_within(document.path, existing)) continue;
    if (!names.empty()) names += ", ";
    names += document.name;
  }
  if (!names.empty()) {
    return fmt::format(
        "It has unsaved changes in the editor ({}): save or close them to replace it.", names);
  }
  return std::nullopt;
}

std::optional<CollisionPrompt> next_collision(const cf::Plan& plan,
                                              std::span<const std::uint8_t> decisions,
                                              std::span<const DocumentFacts> documents,
                                              std::uint64_t op) {
  std::vector<std::size_t> colliding;
  for (std::size_t i = 0; i < plan.items.size(); ++i) {
    if (plan.items[i].collision) colliding.push_back(i);
  }
  for (std::size_t n = 0; n < colliding.size(); ++n) {
    const std::size_t index = colliding[n];
    const std::uint8_t decided = index < decisions.size() ? decisions[index] : kUndecided;
    if (decided != kUndecided) continue;
    const cf::PlannedItem& item = plan.items[index];
    CollisionPrompt prompt;
    prompt.item = item;
    prompt.existing = item.collision->existing;
    prompt.note = collision_note(plan, item, documents);
    prompt.op = op;
    prompt.position = n + 1;
    prompt.total = colliding.size();
    for (std::size_t later = n + 1; later < colliding.size(); ++later) {
      if (plan.items[colliding[later]].collision->kind == item.collision->kind) ++prompt.others;
    }
    prompt.transfer_kind = plan.kind;
    prompt.case_only = item.collision->case_only;
    prompt.kind = item.collision->kind;
    return prompt;
  }
  return std::nullopt;
}

void apply_answer(const cf::Plan& plan, const CollisionPrompt& prompt, std::uint8_t answer,
                  bool to_others, std::vector<std::uint8_t>& decisions) {
  decisions.resize(plan.items.size(), kUndecided);
  for (std::size_t i = 0; i < plan.items.size(); ++i) {
    const cf::PlannedItem& item = plan.items[i];
    if (!item.collision) continue;
    if (item.source == prompt.item.source) {
      decisions[i] = answer;
    } else if (to_others && item.collision->kind == prompt.kind && decisions[i] == kUndecided) {
      decisions[i] = answer;
    }
  }
}

}  // namespace vem::workbench::fileops
