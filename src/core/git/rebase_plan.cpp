#include "core/git/rebase_plan.h"

#include <memory>

#include <dirent.h>
#include <fmt/format.h>

#include "core/git/git_text.h"
#include "core/git/ops_advice.h"
#include "core/git/validate.h"
#include "core/os/dir_stream.h"
#include "core/os/unique_fd.h"
#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"

namespace vem::core::git::ops {
namespace {

}  // namespace

Result<std::string> todo_list(const std::vector<RebaseStep>& steps) {
  std::string text;
  bool leaves_commit = false;
  for (const RebaseStep& step : steps) {
    if (Status ok = validate_commit_id(step.commit); !ok) return fail(ok.error());
    std::string_view word;
    bool folds = false;
    if (std::holds_alternative<Pick>(step.action)) {
      word = "pick";
    } else if (const auto* reword = std::get_if<Reword>(&step.action)) {
      if (unicode::trim_white_space(reword->message).empty()) {
        return fail(invalid("A reworded commit needs a message."));
      }
      word = "edit";
    } else if (std::holds_alternative<Edit>(step.action)) {
      word = "edit";
    } else if (std::holds_alternative<Squash>(step.action)) {
      word = "squash";
      folds = true;
    } else if (std::holds_alternative<Fixup>(step.action)) {
      word = "fixup";
      folds = true;
    } else {
      word = "drop";
    }
    if (folds && !leaves_commit) {
      return fail(
          invalid("The first commit cannot be squashed or fixed up: there is nothing before it."));
    }
    if (word != "drop") leaves_commit = true;
    text += fmt::format("{} {}\n", word, step.commit);
  }
  if (!leaves_commit) {
    return fail(invalid(
        "Every commit would be dropped. Use a reset in a terminal if that is what you want."));
  }
  return text;
}

std::optional<std::pair<std::string, std::filesystem::path>> pending_reword(
    const state::RepoState& repo) {
  if (!repo.operation) return std::nullopt;
  const auto* rebase = repo.operation->get<state::Rebase>();
  if (rebase == nullptr || rebase->done.empty()) return std::nullopt;
  std::vector<std::string_view> words;
  const std::string_view last = rebase->done.back();
  std::size_t at = 0;
  while (at < last.size()) {
    const auto start = last.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    auto end = last.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = last.size();
    words.push_back(last.substr(start, end - start));
    at = end;
  }
  if (words.size() < 2 || (words[0] != "e" && words[0] != "edit")) return std::nullopt;
  const std::filesystem::path folder = repo.git_dir / "vemi-reword";
  os::DirStream dir(::opendir(folder.c_str()));
  if (!dir) return std::nullopt;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view raw = entry->d_name;
    if (raw == "." || raw == "..") continue;
    std::string name = unicode::to_valid_utf8(raw);
    if (starts_with(name, words[1])) return std::make_pair(std::move(name), folder / raw);
  }
  return std::nullopt;
}

std::string sh_quote(std::string_view path) {
  std::string quoted = "'";
  for (const char c : path) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted.push_back(c);
    }
  }
  quoted.push_back('\'');
  return quoted;
}

}  // namespace vem::core::git::ops
