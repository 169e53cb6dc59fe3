#include "core/config/command_history.h"

#include <algorithm>
#include <unordered_set>

#include "core/config/config_store.h"
#include "core/config/file_names.h"
#include "core/json/fields.h"

namespace vem::core::config {

bool command_key_shape(std::string_view text) {
  constexpr std::size_t kShortest = 3;
  constexpr std::size_t kLongest = 100;
  if (text.size() < kShortest || text.size() > kLongest) return false;
  if (text.find('.') == std::string_view::npos) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
  });
}

void CommandHistory::record(std::string_view command, std::uint64_t at) {
  if (!command_key_shape(command)) return;
  std::erase_if(entries, [command](const CommandUse& use) { return use.command == command; });
  entries.insert(entries.begin(), CommandUse{std::string(command), at});
  if (entries.size() > kMostEntries) entries.resize(kMostEntries);
}

void CommandHistory::clean() {
  std::vector<CommandUse> kept;
  std::unordered_set<std::string> seen;
  for (CommandUse& use : entries) {
    if (!command_key_shape(use.command) || !seen.insert(use.command).second) continue;
    kept.push_back(std::move(use));
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const CommandUse& a, const CommandUse& b) { return a.at > b.at; });
  if (kept.size() > kMostEntries) kept.resize(kMostEntries);
  entries = std::move(kept);
  version = 1;
}

Status read_json(const json::Node& node, CommandUse& out) {
  json::Record record(node, "CommandUse");
  record.required("command", out.command).field("at", out.at);
  return record.finish();
}

json::Value to_json(const CommandUse& use) {
  json::Object object;
  object.add("command", use.command);
  object.add("at", use.at);
  return object;
}

template <json::RecordOf<CommandHistory> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("version", self.version);
  visit("entries", self.entries);
}

Status read_json(const json::Node& node, CommandHistory& out) {
  return json::read_fields(node, out, "CommandHistory");
}

json::Value to_json(const CommandHistory& history) {
  return json::write_fields(history);
}

CommandHistory ConfigStore::load_command_history() const {
  CommandHistory history = load<CommandHistory>(kCommandHistoryFile);
  history.clean();
  return history;
}

Status ConfigStore::save_command_history(const CommandHistory& history) const {
  return save_private(kCommandHistoryFile, history);
}

}  // namespace vem::core::config
