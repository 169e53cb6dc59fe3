// The collision questions of a copy or move: the next question, and what an
// answer does.

#include "workbench/fileops/collision_prompt.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {
namespace {

namespace fo = workbench::fileops;

}  // namespace

bool Workbench::prompt_next_collision() {
  if (!file_ops_.running || !file_ops_.running->plan) return false;
  std::optional<fo::CollisionPrompt> prompt = fo::next_collision(
      *file_ops_.running->plan, file_ops_.decisions, document_facts(), file_ops_.running->id);
  file_ops_.prompt = std::move(prompt);
  return file_ops_.prompt.has_value();
}

void Workbench::answer_collision(std::uint8_t answer, bool to_others, Instant now) {
  std::optional<fo::CollisionPrompt> prompt = std::exchange(file_ops_.prompt, std::nullopt);
  if (!prompt) return;
  if (answer == static_cast<std::uint8_t>(fo::CollisionAnswer::Replace) && prompt->note) {
    file_ops_.prompt = std::move(prompt);
    return;
  }
  if (answer == static_cast<std::uint8_t>(fo::CollisionAnswer::Cancel)) {
    drop_file_op("Cancelled; nothing was changed.", notify::kInfo, now);
    return;
  }
  if (!file_ops_.running || !file_ops_.running->plan) return;
  fo::apply_answer(*file_ops_.running->plan, *prompt, answer, to_others, file_ops_.decisions);
  if (!prompt_next_collision()) file_op_resolve(now);
}

void Workbench::set_collision_check(bool on) {
  if (file_ops_.prompt) file_ops_.prompt->view_state = on ? 1 : 0;
}

}  // namespace vem::workbench::session
