#pragma once

// A window on a temporary project whose formatters are real programs: small
// shell scripts written by the test (or a formatter installed here), set up
// through the "formatters" setting, and the scripted fake language server
// where a test asks a server to format. The window's runtime and workers run
// on their own threads; tests tick the window until what they wait for has
// happened.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbench/language/language_fixture.h"

namespace vem::workbench::format::testing {

struct FormatWindowTest : language::testing::LanguageWindowTest {
  std::filesystem::path gate = tree.path() / "go";

  // An executable shell script outside the project; its path.
  std::string script(const std::string& name, std::string_view body) const {
    const std::filesystem::path file = tree.write("bin/" + name, "#!/bin/sh\n" + std::string(body));
    std::filesystem::permissions(file, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    return file.string();
  }
  // Upper-cases its input.
  std::string upper() const { return script("upper", "exec tr a-z A-Z\n"); }
  std::filesystem::path pid_file = tree.path() / "gated.pid";
  // Upper-cases its input once the test creates the gate file; writes its
  // process id first.
  std::string gated() const {
    return script("gated", "echo $$ > '" + pid_file.string() + "'\nwhile [ ! -e '" + gate.string() +
                               "' ]; do sleep 0.02; done\nexec tr a-z A-Z\n");
  }

  static core::format::FormatterConfig formatter(std::string command) {
    core::format::FormatterConfig config;
    config.command = std::move(command);
    return config;
  }

  // Settings without any built-in language server, Rust formatted by `rust`.
  core::config::Settings settings_with(std::optional<core::format::FormatterConfig> rust) const {
    core::config::Settings settings = shared.settings().first;
    settings.language_servers["rust-analyzer"].enabled = false;
    if (rust) settings.formatters["rust"] = std::move(*rust);
    return settings;
  }

  // A trusted window whose Rust files are formatted by `rust`.
  void start_formatting(std::optional<core::format::FormatterConfig> rust) {
    trust_project();
    start_window_with(settings_with(std::move(rust)));
  }

  // A trusted window with the fake server serving Rust files with these
  // flags, and Rust formatted by `rust` (none: the built-in table).
  void start_with_server(std::vector<std::string> flags,
                         std::optional<core::format::FormatterConfig> rust) {
    trust_project();
    core::config::Settings settings = settings_with(std::move(rust));
    core::lsp::ServerConfig entry;
    entry.command = language::testing::fake_server_program();
    std::vector<std::string> args{"--log=" + server_log.string()};
    args.insert(args.end(), flags.begin(), flags.end());
    entry.args = std::move(args);
    entry.languages = std::vector<std::string>{"rust"};
    settings.language_servers["fake"] = std::move(entry);
    start_window_with(std::move(settings));
  }

  // Opens the file and waits until the running server has it open.
  documents::OpenDocument* open_served(const std::string& name, std::string_view content) {
    documents::OpenDocument* document = open(name, content);
    if (document == nullptr) return nullptr;
    const std::uint64_t id = document->id;
    if (!tick_until([&] { return running() && server()->docs.contains(id); })) return nullptr;
    return window->documents().get_mut(name);
  }

  documents::OpenDocument* doc(const std::string& name) {
    return window->documents().get_mut(name);
  }
  std::string text(const std::string& name) { return doc(name)->doc.text.to_string(); }
  std::string disk(const std::string& name) const { return test::TempTree::read(project / name); }

  bool finished(const std::string& name) {
    return tick_until([&] { return !window->is_formatting(name); });
  }
  // Every write asked for has ended.
  bool written(const std::string& name) {
    return tick_until([&] {
      const documents::OpenDocument* document = doc(name);
      return !window->is_formatting(name) && document != nullptr && !document->saving;
    });
  }
  bool toasted(const std::string& text) const {
    const std::vector<std::string> all = toasts();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
  // Types at the start of the document, as the editor does.
  void type(const std::string& name, const std::string& typed) {
    documents::OpenDocument* document = doc(name);
    document->doc.history.sealed = true;
    document->doc.replace_ranges({editor::document::Repl{typed, 0, 0}});
    document->after_edit();
  }
  void select(const std::string& name, std::vector<editor::selection::Range> ranges) {
    doc(name)->doc.set_selection(editor::selection::Selection(std::move(ranges), 0));
  }
};

}  // namespace vem::workbench::format::testing
