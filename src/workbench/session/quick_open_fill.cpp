// Filling the file pickers: quick open ("Files") ranks the catalogue once
// something is typed and shows the recent and open files before; "Recent
// Files" ranks the recently active files; Search Everywhere gathers files,
// commands, symbols and recent files by its tab.

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "core/unicode/trim.h"
#include "workbench/app/commands/keys/keymap.h"
#include "workbench/app/commands/keys/user_keymap.h"
#include "workbench/app/commands/palette/palette_entries.h"
#include "workbench/picker/quick_open.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {
namespace {

namespace qo = picker::quick_open;

constexpr std::size_t kFileRows = 200;
constexpr std::size_t kEverywhereSymbols = 6;
constexpr std::size_t kRecentBoosted = 25;
constexpr std::int64_t kOpenBoost = 60;
constexpr Delay kRefillEvery = std::chrono::milliseconds(120);
constexpr std::string_view kFilesPlaceholder = "Type a file name or path, :line to go to a line";
constexpr std::string_view kEverywherePlaceholder =
    "Files, commands, symbols · Tab switches the list";
constexpr std::string_view kListingStatus = "Listing the project… {} files so far";
constexpr std::string_view kNoSymbolServer =
    "No language server is running for this project; symbols come from one.";
constexpr std::string_view kMissingFile = "The file no longer exists.";

picker::Marks name_only_marks(const qo::Ranked& ranked) {
  return {ranked.name_marks, {}};
}

}  // namespace

std::map<std::string, std::int64_t, std::less<>> Workbench::file_boost() const {
  std::map<std::string, std::int64_t, std::less<>> boost;
  for (const std::string& path : parts_.documents->open_paths())
    boost[path] += kOpenBoost;
  for (std::size_t i = 0; i < recent_files_.size() && i < kRecentBoosted; ++i) {
    boost[recent_files_[i]] += 150 - 6 * static_cast<std::int64_t>(i);
  }
  return boost;
}

picker::PickItem Workbench::file_item(const std::string& path, const picker::FileQuery& query,
                                      std::string_view prefix) {
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  picker::PickItem item;
  item.label = name;
  if (prefix.empty()) {
    item.detail = folder;
  } else if (folder.empty()) {
    item.detail = std::string(prefix);
  } else {
    item.detail = fmt::format("{} · {}", prefix, folder);
  }
  item.target = picker::FileTarget{path, query.line, query.column};
  return item;
}

void Workbench::open_quick_open(Instant now) {
  if (!workspace_) return;
  if (!catalogue_.catalog()) start_catalog();
  picker::Picker files(picker::PickerKind::Files, "Files", {});
  files.placeholder = std::string(kFilesPlaceholder);
  install_picker(std::move(files));
  catalogue_.seen = 0;
  refresh_file_picker(now);
}

void Workbench::open_recent_files(Instant now) {
  if (!workspace_) return;
  install_picker(picker::Picker(picker::PickerKind::RecentFiles, "Recent Files", {}));
  refresh_file_picker(now);
}

void Workbench::open_search_everywhere(Instant now) {
  if (!workspace_) return;
  if (!catalogue_.catalog()) start_catalog();
  picker::Picker everywhere(picker::PickerKind::Everywhere, "Search Everywhere", {});
  everywhere.placeholder = std::string(kEverywherePlaceholder);
  install_picker(std::move(everywhere));
  // Answers to what an earlier picker asked belong to none.
  everywhere_symbols_.clear();
  everywhere_asked_.reset();
  languages_.drop_symbol_answers();
  refresh_everywhere(true, now);
}

void Workbench::refresh_file_picker(Instant now) {
  if (!picker_) return;
  const picker::PickerKind kind = picker_->kind;
  if (kind != picker::PickerKind::Files && kind != picker::PickerKind::RecentFiles) return;
  const picker::FileQuery query = picker::FileQuery::parse(picker_->query);
  const std::optional<core::search::catalog::Catalog>& catalog = catalogue_.catalog();
  std::vector<qo::Ranked> results;
  std::string status;
  if (kind == picker::PickerKind::Files && !query.words.empty()) {
    if (!catalog) return;
    const auto boost = file_boost();
    const core::search::catalog::Catalog::Reader data = catalog->read();
    catalogue_.seen = data->revision;
    if (!data->done) status = fmt::format(fmt::runtime(kListingStatus), data->count);
    results = qo::rank(
        *data, query.words,
        [&boost](std::string_view path) {
          const auto found = boost.find(path);
          return found == boost.end() ? std::int64_t{0} : found->second;
        },
        kFileRows);
  } else {
    std::vector<std::string> list = recent_files_;
    if (kind == picker::PickerKind::Files) {
      for (const std::string& path : parts_.documents->open_paths()) {
        const documents::OpenDocument* document = parts_.documents->get(path);
        if (document == nullptr || document->read_only) continue;
        if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
      }
    }
    results = qo::rank_list(list, query.words, kFileRows);
    // The catalogue is not ranked here, but the picker shows what it holds
    // now: recording its revision keeps the periodic refill from resetting
    // the highlight of an idle picker.
    if (catalog) catalogue_.seen = catalog->read()->revision;
  }
  std::set<std::string, std::less<>> missing;
  if (kind == picker::PickerKind::RecentFiles && catalog && !results.empty()) {
    const core::search::catalog::Catalog::Reader data = catalog->read();
    if (data->done) {
      const std::vector<std::string> open = parts_.documents->open_paths();
      std::set<std::string_view> unlisted;
      for (const qo::Ranked& result : results) {
        if (std::find(open.begin(), open.end(), result.path) == open.end()) {
          unlisted.insert(result.path);
        }
      }
      for (const core::search::catalog::Entry& entry : data->entries) {
        if (unlisted.empty()) break;
        if (entry.live) unlisted.erase(data->file(entry).path);
      }
      for (const std::string_view path : unlisted) {
        const core::Result<std::filesystem::path> resolved = workspace_->resolve(path);
        std::error_code error;
        if (!resolved || !std::filesystem::exists(*resolved, error) || error) {
          missing.emplace(path);
        }
      }
    }
  }
  std::vector<picker::PickItem> rows;
  std::vector<picker::Marks> marks;
  for (const qo::Ranked& result : results) {
    picker::PickItem row = file_item(result.path, query, {});
    if (missing.contains(result.path)) row.hint = std::string(kMissingFile);
    rows.push_back(std::move(row));
    marks.emplace_back(result.name_marks, result.dir_marks);
  }
  picker_filled_at_ = now;
  picker_->items = std::move(rows);
  picker_->marks = std::move(marks);
  picker_->selected = 0;
  picker_->status = std::move(status);
  picker_->busy = kind == picker::PickerKind::Files && catalogue_.building();
}

void Workbench::refresh_everywhere(bool request_symbols, Instant now) {
  if (!picker_ || picker_->kind != picker::PickerKind::Everywhere) return;
  const std::uint8_t tab = picker_->tab;
  const picker::FileQuery query = picker::FileQuery::parse(picker_->query);
  const bool typed = !core::unicode::trim_white_space(picker_->query).empty();
  std::vector<picker::PickItem> rows;
  std::vector<picker::Marks> marks;
  std::string status;
  std::set<std::string, std::less<>> listed;
  const std::optional<core::search::catalog::Catalog>& catalog = catalogue_.catalog();
  if ((tab == 0 || tab == 1) && !query.words.empty() && catalog) {
    const auto boost = file_boost();
    std::vector<qo::Ranked> results;
    {
      const core::search::catalog::Catalog::Reader data = catalog->read();
      catalogue_.seen = data->revision;
      results = qo::rank(
          *data, query.words,
          [&boost](std::string_view path) {
            const auto found = boost.find(path);
            return found == boost.end() ? std::int64_t{0} : found->second;
          },
          tab == 0 ? 8 : kFileRows);
    }
    for (const qo::Ranked& result : results) {
      rows.push_back(file_item(result.path, query, "File"));
      marks.push_back(name_only_marks(result));
      listed.insert(result.path);
    }
  } else if (catalog) {
    catalogue_.seen = catalog->read()->revision;
  }
  if ((tab == 0 || tab == 2) && typed) {
    const Keymap keymap = Keymap::with_user(UserKeymap(user_keymap_)).keymap;
    PaletteEntries entries = palette_entries(
        keymap, [this](CommandId id) { return command_state(id); }, recent_commands(), {});
    const std::vector<std::size_t> order =
        palette::rank(entries.candidates, palette::Query::parse(picker_->query));
    const std::size_t most = tab == 0 ? 6 : 100;
    for (std::size_t i = 0; i < order.size() && i < most; ++i) {
      PaletteRow& row = entries.rows[order[i]];
      picker::PickItem item;
      item.label = row.label;
      item.detail = row.detail.empty() ? std::string("Command") : "Command · " + row.detail;
      item.hint = row.hint;
      if (const CommandId* command = std::get_if<CommandId>(&row.target)) {
        item.target = *command;
      } else {
        item.target = std::get<RunConfigTarget>(row.target);
      }
      rows.push_back(std::move(item));
      marks.emplace_back();
    }
  }
  if (tab == 0 || tab == 3) {
    if (languages_.workspace_symbols_offered()) {
      // A text typed on another list has not been asked about yet: the
      // symbols shown would be those of an older text.
      const bool unasked = everywhere_asked_ != picker_->query;
      if ((request_symbols || unasked) && typed) {
        everywhere_symbols_.clear();
        everywhere_asked_ = picker_->query;
        ask_workspace_symbols(picker_->query);
      }
    } else if (tab == 3) {
      status = std::string(kNoSymbolServer);
    }
    const std::size_t most = tab == 0 ? kEverywhereSymbols : everywhere_symbols_.size();
    for (std::size_t i = 0; i < everywhere_symbols_.size() && i < most; ++i) {
      picker::PickItem row = everywhere_symbols_[i];
      row.detail = fmt::format("Symbol · {}", row.detail);
      rows.push_back(std::move(row));
      marks.emplace_back();
    }
  }
  if (tab == 0 || tab == 4) {
    for (const qo::Ranked& result : qo::rank_list(recent_files_, query.words, tab == 0 ? 5 : 50)) {
      if (listed.contains(result.path)) continue;
      rows.push_back(file_item(result.path, query, "Recent"));
      marks.push_back(name_only_marks(result));
    }
  }
  picker_filled_at_ = now;
  picker_->items = std::move(rows);
  picker_->marks = std::move(marks);
  picker_->selected = 0;
  picker_->status = std::move(status);
}

void Workbench::forget_recent_entry(std::size_t position, Instant now) {
  if (!picker_ || picker_->kind != picker::PickerKind::RecentFiles) return;
  const std::vector<std::size_t> visible = picker_->visible();
  if (position >= visible.size()) return;
  const auto* file = std::get_if<picker::FileTarget>(&picker_->items[visible[position]].target);
  if (file == nullptr) return;
  forget_recent_file(file->path);
  const std::size_t selected = picker_->selected;
  refresh_file_picker(now);
  if (picker_) {
    const std::size_t rows = picker_->visible().size();
    picker_->selected = rows == 0 ? 0 : std::min(selected, rows - 1);
  }
}

std::optional<Delay> Workbench::picker_duty(Instant now) {
  if (!picker_ || !catalogue_.catalog()) return std::nullopt;
  const picker::PickerKind kind = picker_->kind;
  if (kind != picker::PickerKind::Files && kind != picker::PickerKind::Everywhere) {
    return std::nullopt;
  }
  const std::uint64_t revision = catalogue_.catalog()->read()->revision;
  std::optional<Delay> wake;
  if (revision != catalogue_.seen) {
    if (!picker_filled_at_ || now - *picker_filled_at_ >= kRefillEvery) {
      if (kind == picker::PickerKind::Files) {
        refresh_file_picker(now);
      } else {
        picker_filled_at_ = now;
        refresh_everywhere(false, now);
      }
    } else {
      wake = kRefillEvery - (now - *picker_filled_at_);
    }
  }
  if (catalogue_.building() && (!wake || *wake > kRefillEvery)) wake = kRefillEvery;
  return wake;
}

}  // namespace vem::workbench::session
