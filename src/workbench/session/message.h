#pragma once

// The value any worker, task, platform thread or outside connection sends to a
// window: a kind byte, the project epoch for the kinds that carry one, and the
// payload. A message is moved to the window and applied at most once.
//
// Payloads of the kinds this layer applies itself are plain structs held
// inline; the payload of a kind whose subsystem has not landed yet is an
// opaque box (SeamPayload) that the subsystem's own type derives from when it
// arrives, so every message stays small.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "workbench/session/fonts.h"
#include "workbench/session/message_kind.h"

namespace vem::workbench::session {

// The boxed payload of a kind whose handler belongs to another subsystem.
struct SeamPayload {
  virtual ~SeamPayload() = default;
};

struct PickedPath {
  std::optional<std::filesystem::path> path;
};
struct PickedText {
  std::optional<std::string> text;
};
struct FallbackFace {
  std::optional<FontFace> face;
};
struct FamilyLoad {
  FontRole role = FontRole::Editor;
  std::uint64_t generation = 0;
  std::string wanted;  // the first family asked for, for the log
  std::unique_ptr<FontFamilyData> data;
};
// The answer of one trash request.
struct TrashAnswer {
  std::string path;                  // as queued, relative to the project
  std::optional<std::string> error;  // none on success
  std::optional<std::uint64_t> file_op;
};
struct SaveFailure {
  std::string error;
};
// The start of a project's file watcher: the watcher itself (owned by the
// search and watching subsystem) or the error's text.
struct WatcherStart {
  std::chrono::steady_clock::duration elapsed{};
  std::filesystem::path root;
  std::unique_ptr<SeamPayload> watcher;
  std::optional<std::string> error;
};
// A debounced batch of file changes under a project root.
struct ChangeBatch {
  std::filesystem::path root;
  std::vector<std::string> paths;  // relative to the root, "/"-separated
  bool rescan = false;
  bool git = false;  // something under ".git" changed
};

// The end of a repository clone: the cloned folder, or an error text, or
// neither when the clone was cancelled.
struct CloneOutcome {
  std::optional<std::filesystem::path> folder;
  std::optional<std::string> error;
};

// A new project's folder, and the text of a failed `git init` in it.
struct ProjectMade {
  std::filesystem::path folder;
  std::optional<std::string> git_init_error;
};

// The answer of removing the search history: the error's sentence on failure.
struct HistoryCleared {
  std::optional<std::string> error;
};

using Payload = std::variant<std::monostate, PickedPath, PickedText, FallbackFace, FamilyLoad,
                             TrashAnswer, SaveFailure, WatcherStart, ChangeBatch, CloneOutcome,
                             ProjectMade, HistoryCleared, std::unique_ptr<SeamPayload>>;

struct Message {
  MessageKind kind = MessageKind::TaskEvent;
  std::uint64_t epoch = 0;  // meaningful for the kinds that carry_epoch
  Payload payload;

  // The five constructors that serve as the answer function of a Reply.
  static Message folder_picked(std::optional<std::filesystem::path> path);
  static Message parent_picked(std::optional<std::filesystem::path> path);
  static Message clipboard_text(std::optional<std::string> text);
  static Message primary_text(std::optional<std::string> text);
  static Message fallback_font_loaded(std::optional<FontFace> face);

  // A message of a kind whose handler is another subsystem's.
  static Message seam(MessageKind kind, std::uint64_t epoch = 0,
                      std::unique_ptr<SeamPayload> payload = nullptr);
};

}  // namespace vem::workbench::session
