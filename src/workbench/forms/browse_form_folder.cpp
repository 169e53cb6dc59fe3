#include "workbench/forms/browse_form_folder.h"

#include "workbench/session/reply.h"

namespace vem::workbench::forms {

void browse_form_folder(session::Workbench& window, session::Platform& platform) {
  const std::optional<FormTicket> ticket = window.form().ticket();
  if (!ticket || (ticket->kind != FormKind::NewProject && ticket->kind != FormKind::Clone &&
                  ticket->kind != FormKind::NewWorktree)) {
    return;
  }
  platform.pick_folder(session::PathReply(
      window.inbox(), [form = *ticket](std::optional<std::filesystem::path> path) {
        session::Message message = session::Message::parent_picked(std::move(path));
        std::get<session::PickedPath>(message.payload).form = form;
        return message;
      }));
}

}  // namespace vem::workbench::forms
