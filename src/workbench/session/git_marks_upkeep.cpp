// The upkeep of the open documents' git change marks: each frame, a document
// whose committed text is unknown for the current HEAD commit has it read
// (git on the window's runtime), and one whose marks are behind its text has
// them computed on the diff worker, at once for the first time and 150 ms
// after its last edit afterwards. Results that no longer fit are dropped.

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include "core/encoding/file_text.h"
#include "core/git/git_command.h"
#include "core/log/log.h"
#include "editor/text/line_endings.h"
#include "workbench/git/git_state.h"
#include "workbench/session/async_runtime.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {
namespace {

constexpr Delay kMarksPause = std::chrono::milliseconds(150);
constexpr auto kMarksDiffLimit = std::chrono::milliseconds(300);
constexpr std::string_view kMarksTarget = "vem_workbench::session::git_marks";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

struct BaselineReadPayload final : SeamPayload {
  std::uint64_t document = 0;
  std::string key;
  // The committed text, none without a version in HEAD, or why it failed.
  std::expected<std::optional<std::string>, std::string> text;
};

struct MarksComputedPayload final : SeamPayload {
  std::uint64_t document = 0;
  std::uint64_t version = 0;
  std::string key;
  std::vector<editor::changes::LineChange> changes;
};

asio::awaitable<void> read_baseline(Inbox inbox, std::filesystem::path root, std::string path,
                                    std::string key, std::uint64_t epoch, std::uint64_t document,
                                    core::encoding::TextEncoding encoding) {
  auto read = std::make_unique<BaselineReadPayload>();
  read->document = document;
  read->key = std::move(key);
  auto bytes = co_await core::git::show_file_bytes(std::move(root), std::move(path), false);
  if (!bytes) {
    read->text = std::unexpected(bytes.error().to_string());
  } else if (!*bytes) {
    read->text = std::optional<std::string>();
  } else if (auto decoded = core::encoding::decode_file(**bytes, encoding)) {
    read->text = std::optional<std::string>(std::move(decoded->text));
  } else {
    read->text = std::unexpected(std::string("not valid text in its encoding"));
  }
  inbox.send(Message::seam(MessageKind::BaselineRead, epoch, std::move(read)));
}

std::string repository_path(const git::WorkspaceStatus& status, const std::string& path) {
  return status.prefix.empty() ? path : status.prefix + "/" + path;
}

}  // namespace

std::optional<Delay> Workbench::tick_git_marks(Instant now) {
  if (!settings_.editor_git_markers) return std::nullopt;
  const git::GitState* state = git_state();
  if (state == nullptr || !state->status) return std::nullopt;
  const git::WorkspaceStatus& status = *state->status;
  if (!status.status.branch.oid) return std::nullopt;
  std::optional<Delay> wake;
  for (documents::OpenDocument& document : documents().docs()) {
    if (document.disk_state == documents::DiskState::Deleted) continue;
    documents::GitMarks& marks = document.git_marks;
    const std::string path = repository_path(status, document.path);
    const std::string key = *status.status.branch.oid + ":" + path;
    const std::uint64_t version = document.doc.edit_count;
    if (marks.base_key == key) {
      if (marks.pending) continue;
      if (marks.version) {
        if (*marks.version == version) continue;
        if (marks.edited_at && now < *marks.edited_at + kMarksPause) {
          const Delay left = *marks.edited_at + kMarksPause - now;
          wake = wake ? std::min(*wake, left) : left;
          continue;
        }
      }
      if (!marks.base) {
        marks.changes.clear();
        marks.version = version;
        continue;
      }
      marks.pending = version;
      diff_.run([inbox = inbox_, key, base = *marks.base, snapshot = document.doc.text,
                 id = document.id, version] {
        auto computed = std::make_unique<MarksComputedPayload>();
        computed->document = id;
        computed->version = version;
        computed->key = key;
        computed->changes =
            editor::changes::line_changes(base.to_string(), snapshot.to_string(), kMarksDiffLimit);
        inbox.send(Message::seam(MessageKind::MarksComputed, 0, std::move(computed)));
      });
      continue;
    }
    if (marks.reading == key) continue;
    std::shared_ptr<AsyncRuntime> runtime = runtime_handle();
    if (!runtime) return wake;
    marks.reading = key;
    asio::co_spawn(
        runtime->executor(),
        read_baseline(inbox_, status.root, path, key, epoch_, document.id, document.encoding),
        asio::detached);
  }
  return wake;
}

void Workbench::git_marks_message(Message& message) {
  auto* boxed = std::get_if<std::unique_ptr<SeamPayload>>(&message.payload);
  if (boxed == nullptr || *boxed == nullptr) return;
  const auto document_of = [&](std::uint64_t id) -> documents::OpenDocument* {
    for (documents::OpenDocument& open : documents().docs()) {
      if (open.id == id) return &open;
    }
    return nullptr;
  };
  const auto wake = [&] {
    if (inbox_.waker()) inbox_.waker()->wake();
  };
  if (auto* read = dynamic_cast<BaselineReadPayload*>(boxed->get())) {
    documents::OpenDocument* document = document_of(read->document);
    // A newer read has replaced this one.
    if (document == nullptr || document->git_marks.reading != read->key) return;
    documents::GitMarks& marks = document->git_marks;
    marks.reading.reset();
    marks.base.reset();
    if (!read->text) {
      core::log::debug(kMarksTarget, "no Git baseline",
                       {core::log::field("path", document->path),
                        core::log::field("error", read->text.error())});
    } else if (*read->text) {
      std::string_view text = **read->text;
      if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
      marks.base.emplace(editor::text::normalize_line_endings(text, document->doc.crlf).text);
    }
    marks.base_key = std::move(read->key);
    marks.version.reset();
    marks.changes.clear();
    wake();
  } else if (auto* computed = dynamic_cast<MarksComputedPayload*>(boxed->get())) {
    documents::OpenDocument* document = document_of(computed->document);
    if (document == nullptr) return;
    documents::GitMarks& marks = document->git_marks;
    if (marks.pending == computed->version) marks.pending.reset();
    if (document->doc.edit_count == computed->version && marks.base_key == computed->key) {
      marks.changes = std::move(computed->changes);
      marks.version = computed->version;
    } else {
      wake();
    }
  }
}

}  // namespace vem::workbench::session
