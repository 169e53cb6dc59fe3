// Formatting documents of the window: the Reformat command and format on
// save start a job, which runs an outside formatter program on the async
// runtime or asks a language server; its result is applied as one undo step
// of minimal line edits only while the text is still the one formatted.

#include <algorithm>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <fmt/format.h>

#include "core/format/format_plan.h"
#include "core/log/log.h"
#include "core/lsp/servers.h"
#include "core/project/project.h"
#include "editor/diff/diff.h"
#include "editor/text/line_endings.h"
#include "workbench/format/format_positions.h"
#include "workbench/format/format_run.h"
#include "workbench/language/checked_positions.h"
#include "workbench/session/async_runtime.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {

namespace {

using FormatCharRange = std::pair<std::size_t, std::size_t>;

documents::OpenDocument* formatting_document(documents::Documents& docs, std::uint64_t id) {
  for (documents::OpenDocument& document : docs.docs()) {
    if (document.id == id) return &document;
  }
  return nullptr;
}

// The project's formatter choice for the language, as the resolution reads it.
std::optional<std::string> project_formatter(const std::filesystem::path& root,
                                             std::string_view language) {
  const std::optional<core::project::FormatterChoice> choice =
      core::project::Project(root).load_file().formatter(language);
  if (!choice) return std::nullopt;
  return std::string(choice == core::project::FormatterChoice::None ? "none" : "language-server");
}

// Who the trust question names for a resolution.
std::string formatter_asking(const core::format::FormatResolution& outcome) {
  if (const auto* run = std::get_if<core::format::resolution::Run>(&outcome)) return run->plan.name;
  return "the language server";
}

core::json::Value formatting_params(const documents::OpenDocument& document, const std::string& uri,
                                    std::optional<FormatCharRange> range,
                                    core::lsp::PositionEncoding encoding) {
  const editor::document::Document& doc = document.doc;
  const bool tabs = std::holds_alternative<editor::document::Indent::Tabs>(doc.indent.unit);
  std::uint64_t tab_size = doc.tab_size;
  if (const auto* spaces = std::get_if<editor::document::Indent::Spaces>(&doc.indent.unit)) {
    tab_size = std::max<std::uint64_t>(spaces->width, 1);
  }
  core::json::Object text_document;
  text_document.add("uri", core::json::Value(uri));
  core::json::Object options;
  options.add("tabSize", core::json::Value(tab_size));
  options.add("insertSpaces", core::json::Value(!tabs));
  core::json::Object params;
  params.add("textDocument", core::json::Value(std::move(text_document)));
  params.add("options", core::json::Value(std::move(options)));
  if (range) {
    core::json::Object where;
    where.add("start", language::server_position(doc.text, range->first, encoding));
    where.add("end", language::server_position(doc.text, range->second, encoding));
    params.add("range", core::json::Value(std::move(where)));
  }
  return core::json::Value(std::move(params));
}

}  // namespace

void Workbench::reformat(Instant now) {
  const documents::OpenDocument* document = documents().active_document();
  if (document == nullptr || document->read_only) return;
  std::optional<FormatCharRange> range;
  const auto& ranges = document->doc.selection.ranges();
  if (ranges.size() == 1 && !ranges.front().empty()) {
    range = FormatCharRange{ranges.front().start(), ranges.front().end()};
  }
  start_format(document->id, range, false, true, now);
}

bool Workbench::start_format(std::uint64_t id, std::optional<FormatCharRange> range,
                             bool save_after, bool tell, Instant now) {
  const auto refuse = [&](const std::string& text) {
    if (tell) notifications_.push_for(notify::kInfo, text, now, notify::kInfoSecs);
    return false;
  };
  if (!project_ || !workspace_) return false;
  const std::filesystem::path root = project_->root;
  const documents::OpenDocument* document = formatting_document(documents(), id);
  if (document == nullptr || document->read_only) return false;
  const std::string& name = document->name;
  const std::uint64_t version = document->doc.edit_count;
  if (format_jobs_.contains(id)) return refuse(fmt::format("{} is being formatted already.", name));
  if (!settings_.language_tools) return refuse("Language tools are turned off in the settings.");
  const std::optional<std::string_view> language = core::lsp::servers::language_id(document->path);
  if (!language) return refuse(fmt::format("No formatter is known for {}.", name));
  core::format::FormatResolution outcome = core::format::resolve(
      root, *language, settings_.formatters, project_formatter(root, *language),
      core::lsp::servers::ServerLookup::system());

  language::LanguageWindow window = language_window();
  languages_.read_trust(window);
  if (languages_.trust() != language::LanguageTrust::Trusted) {
    if (tell && !languages_.ask_trust(window, {formatter_asking(outcome)})) {
      refuse(
          "Language tools have not been allowed for this project (Restart Language Servers asks "
          "again).");
    }
    return false;
  }

  namespace resolution = core::format::resolution;
  if (std::holds_alternative<resolution::Off>(outcome)) {
    return refuse(fmt::format("Formatting is turned off for {} files.", *language));
  }
  if (const auto* missing = std::get_if<resolution::NotInstalled>(&outcome)) {
    return format_with_server(*document, range,
                              fmt::format("{} is not installed", missing->program), save_after,
                              tell, now);
  }
  const auto* run = std::get_if<resolution::Run>(&outcome);
  if (run == nullptr)
    return format_with_server(*document, range, std::nullopt, save_after, tell, now);

  const core::format::Plan& plan = run->plan;
  std::optional<core::format::FormatRange> info;
  if (range) info = format::range_info(document->doc.text, range->first, range->second);
  std::optional<core::process::ToolCommand> command =
      plan.command(root, root / document->path, info);
  if (!command) {
    return format_with_server(*document, range,
                              fmt::format("{} cannot format a selection", plan.name), save_after,
                              tell, now);
  }
  std::shared_ptr<AsyncRuntime> runtime = runtime_handle();
  if (!runtime) {
    if (tell) {
      notifications_.push_for(
          notify::kWarning,
          fmt::format("{} was not formatted. {} could not be run: the async runtime cannot start",
                      name, plan.name),
          now, notify::kWarningSecs);
    }
    return false;
  }
  core::process::Cancel cancel;
  format::FormatRun task{
      .program = plan.name,
      .command = std::move(*command),
      .text = document->doc.text.to_string(),
      .cancel = cancel,
      .inbox = inbox_,
      .generation = epoch_,
      .document = id,
      .version = version,
  };
  asio::co_spawn(runtime->executor(), format::run_formatter(std::move(task)), asio::detached);
  format_jobs_.emplace(id, format::Job{plan.name, std::nullopt, version, cancel, save_after});
  return true;
}

bool Workbench::format_with_server(const documents::OpenDocument& asked,
                                   std::optional<FormatCharRange> range,
                                   std::optional<std::string> reason, bool save_after, bool tell,
                                   Instant now) {
  const std::uint64_t id = asked.id;
  const std::string name = asked.name;
  sync_documents();
  const documents::OpenDocument* document = formatting_document(documents(), id);
  if (document != nullptr) {
    const std::uint64_t version = document->doc.edit_count;
    for (language::Server& server : languages_.state().servers) {
      if (!server.running() || !server.client) continue;
      const auto open = server.docs.find(id);
      if (open == server.docs.end()) continue;
      const core::lsp::Capabilities& caps = server.caps_for(id);
      if (range ? !caps.range_formatting : !caps.formatting) continue;
      const char* method = range ? "textDocument/rangeFormatting" : "textDocument/formatting";
      core::json::Value params =
          formatting_params(*document, open->second.uri, range, server.caps.encoding);
      if (!server.request(method, std::move(params), language::pending::Formatting{id, version})) {
        break;
      }
      format_jobs_.emplace(
          id, format::Job{std::string(format::kServerLabel), now + format::kServerAnswerTime,
                          version, std::nullopt, save_after});
      return true;
    }
  }
  if (tell) {
    const std::string_view selection = range ? "a selection of " : "";
    const std::string text =
        reason ? fmt::format("{} was not formatted: {}, and no language server formats {}it.", name,
                             *reason, selection)
               : fmt::format("No formatter or language server formats {}{}.", selection, name);
    notifications_.push_for(notify::kInfo, text, now, notify::kInfoSecs);
  }
  return false;
}

void Workbench::finish_format(std::uint64_t id, std::uint64_t version, format::FormatResult result,
                              Instant now) {
  const auto found = format_jobs_.find(id);
  // An answer for an earlier job of the document is of no use.
  if (found == format_jobs_.end() || found->second.version != version) return;
  const format::Job job = std::move(found->second);
  format_jobs_.erase(found);
  documents::OpenDocument* document = formatting_document(documents(), id);
  if (document == nullptr) return;
  const std::string path = document->path;
  const std::string& name = document->name;
  std::optional<std::string> failure;
  if (document->doc.edit_count != job.version) {
    notifications_.push_for(
        notify::kInfo,
        fmt::format("{} changed while it was being formatted; it was left as it is.", name), now,
        notify::kInfoSecs);
  } else {
    std::vector<editor::document::Repl> edits;
    if (const auto* failed = std::get_if<format::result::Failed>(&result)) {
      if (failed->why != format::kCancelled) {
        failure = fmt::format("{} was not formatted. {}", name, failed->why);
      }
    } else if (const auto* text = std::get_if<format::result::Text>(&result)) {
      const std::string wanted =
          editor::text::normalize_line_endings(text->text, document->doc.crlf).text;
      for (editor::diff::LineEdit& edit :
           editor::diff::line_edits(document->doc.text.to_string(), wanted, format::kDiffBudget)) {
        edits.push_back(
            editor::document::Repl{std::move(edit.text), edit.range.start, edit.range.end});
      }
    } else {
      const auto& answer = std::get<format::result::Edits>(result);
      std::optional<std::vector<editor::document::Repl>> checked =
          language::checked_char_edits(document->doc.text, answer.edits, answer.encoding);
      if (checked) {
        edits = std::move(*checked);
      } else {
        failure =
            fmt::format("{} was not formatted: {} sent edits for places that are not in the text.",
                        name, job.label);
      }
    }
    if (!edits.empty()) {
      if (document->doc.apply_edits(std::move(edits))) {
        document->after_edit();
        document->reveal = true;
      } else {
        failure = fmt::format("{} was not formatted: {} sent edits that overlap.", name, job.label);
      }
    }
  }
  if (failure) notifications_.push_for(notify::kWarning, *failure, now, notify::kWarningSecs);
  if (job.save_after) write_document(path, false);
}

bool Workbench::is_formatting(const std::string& path) const {
  const documents::OpenDocument* document = documents().get(path);
  return document != nullptr && format_jobs_.contains(document->id);
}

bool Workbench::save_after_format(const std::string& path) {
  const documents::OpenDocument* document = documents().get(path);
  if (document == nullptr) return false;
  const auto found = format_jobs_.find(document->id);
  if (found == format_jobs_.end()) return false;
  found->second.save_after = true;
  return true;
}

bool Workbench::format_on_save() const {
  if (project_) {
    // Read at every save: the file is shared and may change under the window.
    if (std::optional<bool> chosen =
            core::project::Project(project_->root).load_file().format_on_save()) {
      return *chosen;
    }
  }
  return settings_.format_on_save;
}

std::optional<Delay> Workbench::format_sweep(Instant now) {
  if (format_jobs_.empty()) return std::nullopt;
  std::vector<std::uint64_t> late;
  std::optional<Instant> next;
  for (auto entry = format_jobs_.begin(); entry != format_jobs_.end();) {
    format::Job& job = entry->second;
    const documents::OpenDocument* document = formatting_document(documents(), entry->first);
    // A run for text that is gone or changed is of no use: its child ends,
    // and its "cancelled" outcome reports the change.
    if ((document == nullptr || document->doc.edit_count != job.version) && job.cancel) {
      job.cancel->cancel();
    }
    if (document == nullptr) {
      entry = format_jobs_.erase(entry);
      continue;
    }
    if (job.deadline) {
      if (now >= *job.deadline) {
        late.push_back(entry->first);
      } else {
        next = next ? std::min(*next, *job.deadline) : *job.deadline;
      }
    }
    ++entry;
  }
  std::sort(late.begin(), late.end());
  for (const std::uint64_t id : late) {
    const format::Job job = std::move(format_jobs_.at(id));
    format_jobs_.erase(id);
    const documents::OpenDocument* document = formatting_document(documents(), id);
    if (document == nullptr) continue;
    const std::string path = document->path;
    notifications_.push_for(
        notify::kWarning,
        fmt::format("{} was not formatted: {} did not answer within {} seconds.", document->name,
                    job.label, format::kServerAnswerTime.count()),
        now, notify::kWarningSecs);
    if (job.save_after) write_document(path, false);
  }
  if (!next) return std::nullopt;
  return *next - now;
}

}  // namespace vem::workbench::session
