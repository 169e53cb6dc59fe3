#include "workbench/session/message.h"

namespace vem::workbench::session {

Message Message::folder_picked(std::optional<std::filesystem::path> path) {
  return Message{MessageKind::FolderPicked, 0, PickedPath{std::move(path), std::nullopt}};
}

Message Message::parent_picked(std::optional<std::filesystem::path> path) {
  return Message{MessageKind::ParentPicked, 0, PickedPath{std::move(path), std::nullopt}};
}

Message Message::clipboard_text(std::optional<std::string> text) {
  return Message{MessageKind::ClipboardText, 0, PickedText{std::move(text)}};
}

Message Message::primary_text(std::optional<std::string> text) {
  return Message{MessageKind::PrimaryText, 0, PickedText{std::move(text)}};
}

Message Message::fallback_font_loaded(std::optional<FontFace> face) {
  return Message{MessageKind::FallbackFontLoaded, 0, FallbackFace{std::move(face)}};
}

Message Message::seam(MessageKind kind, std::uint64_t epoch, std::unique_ptr<SeamPayload> payload) {
  return Message{kind, epoch, std::move(payload)};
}

}  // namespace vem::workbench::session
