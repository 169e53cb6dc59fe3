#include "core/format/format_plan.h"

#include <algorithm>
#include <system_error>

#include "core/format/rust_edition.h"
#include "core/unicode/utf8.h"

namespace vem::core::format {
namespace {

struct Row {
  std::string_view program;
  std::vector<std::string_view> languages;
  std::vector<std::string_view> args;
  std::optional<std::vector<std::string_view>> range_args;
};

const std::vector<Row>& table() {
  static const std::vector<Row> rows = {
      {"prettier",
       {"typescript", "typescriptreact", "javascript", "javascriptreact", "json", "jsonc", "yaml",
        "html", "css", "scss", "less", "markdown"},
       {"--stdin-filepath", "{file}"},
       std::vector<std::string_view>{"--range-start", "{start_offset}", "--range-end",
                                     "{end_offset}"}},
      {"ktlint", {"kotlin"}, {"--stdin", "-F", "--log-level=none"}, std::nullopt},
      {"google-java-format",
       {"java"},
       {"-"},
       std::vector<std::string_view>{"--lines", "{start_line}:{end_line}"}},
      {"shfmt", {"shellscript"}, {"--filename", "{file}"}, std::nullopt},
      {"rustfmt", {"rust"}, {"--edition", "{rust_edition}"}, std::nullopt},
      {"ruff", {"python"}, {"format", "--stdin-filename", "{file}", "-"}, std::nullopt},
      {"gofmt", {"go"}, {}, std::nullopt},
      {"taplo", {"toml"}, {"format", "--stdin-filepath", "{file}", "-"}, std::nullopt},
  };
  return rows;
}

const Row* row_for(std::string_view language) {
  for (const auto& row : table()) {
    if (std::find(row.languages.begin(), row.languages.end(), language) != row.languages.end())
      return &row;
  }
  return nullptr;
}

std::vector<std::string> owned(const std::vector<std::string_view>& texts) {
  return {texts.begin(), texts.end()};
}

void replace_all(std::string& text, std::string_view placeholder, std::string_view value) {
  std::size_t at = 0;
  while ((at = text.find(placeholder, at)) != std::string::npos) {
    text.replace(at, placeholder.size(), value);
    at += value.size();
  }
}

std::string plan_name(std::string_view program) {
  const auto name = std::filesystem::path(program).filename().native();
  return unicode::to_valid_utf8(name.empty() ? std::string(program) : name);
}

}  // namespace

FormatResolution resolve(const std::filesystem::path& root, std::string_view language,
                         const std::map<std::string, FormatterConfig>& formatters,
                         const std::optional<std::string>& project_choice,
                         const lsp::servers::ServerLookup& lookup) {
  const Row* row = row_for(language);
  const auto found = formatters.find(std::string(language));
  const FormatterConfig* entry = found != formatters.end() ? &found->second : nullptr;
  std::string program;
  bool row_matches = false;
  if (entry != nullptr && entry->command) {
    if (*entry->command == "language-server") return resolution::LanguageServer{};
    if (*entry->command == "none") return resolution::Off{};
    program = *entry->command;
    row_matches = row != nullptr && row->program == program;
  } else {
    if (project_choice == "none") return resolution::Off{};
    if (project_choice == "language-server") return resolution::LanguageServer{};
    if (row == nullptr) return resolution::NoFormatter{};
    program = std::string(row->program);
    row_matches = true;
  }
  auto path = lsp::servers::find(root, program, lookup);
  if (!path) return resolution::NotInstalled{program};
  Plan plan;
  plan.name = plan_name(program);
  plan.program = std::move(*path);
  if (entry != nullptr && entry->args) {
    plan.args = *entry->args;
  } else if (row_matches) {
    plan.args = owned(row->args);
  }
  if (entry != nullptr && entry->range_args) {
    plan.range_args = *entry->range_args;
  } else if (row_matches && row->range_args) {
    plan.range_args = owned(*row->range_args);
  }
  if (entry != nullptr) {
    plan.env.assign(entry->env.begin(), entry->env.end());
    if (entry->timeout_seconds)
      plan.timeout = std::chrono::seconds(
          std::clamp<std::uint64_t>(*entry->timeout_seconds, 1, kMaxFormatTimeoutSeconds));
  }
  return resolution::Run{std::move(plan)};
}

std::optional<process::ToolCommand> Plan::command(const std::filesystem::path& root,
                                                  const std::filesystem::path& document,
                                                  const std::optional<FormatRange>& range) const {
  auto list = args;
  if (range) {
    if (!range_args) return std::nullopt;
    for (auto arg : *range_args) {
      replace_all(arg, "{start_line}", std::to_string(range->start_line));
      replace_all(arg, "{end_line}", std::to_string(range->end_line));
      replace_all(arg, "{start_offset}", std::to_string(range->start_offset));
      replace_all(arg, "{end_offset}", std::to_string(range->end_offset));
      list.push_back(std::move(arg));
    }
  }
  const auto folder = document.has_parent_path() ? document.parent_path() : root;
  const auto file = unicode::to_valid_utf8(document.native());
  std::optional<std::string> edition;
  for (auto& arg : list) {
    replace_all(arg, "{file}", file);
    if (arg.find("{rust_edition}") != std::string::npos) {
      if (!edition) edition = rust_edition::edition_for(folder, root);
      replace_all(arg, "{rust_edition}", *edition);
    }
  }
  std::error_code error;
  const bool folder_exists = std::filesystem::is_directory(folder, error);
  auto command = process::ToolCommand(program)
                     .args(std::move(list))
                     .current_dir(folder_exists ? folder : root)
                     .timeout(timeout);
  for (const auto& [name, value] : env)
    command = std::move(command).env(name, value);
  return command;
}

}  // namespace vem::core::format
