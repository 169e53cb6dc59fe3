// What one keystroke costs the syntax layer, next to a full parse and
// highlight of the same file: the keystroke is made through the document's
// editing commands (a letter inside an identifier, a space, Enter, a quote and
// a bracket with auto-pairing on), the tree follows the document's edits as
// the editor has it do, and the 60 lines on screen around the cursor are
// highlighted again (those that the edit or the reparse changed; the others
// are kept from the frame before). Each keystroke prints its cost as a percentage of the full
// parse and highlight ("vs_full_%").
//
// The files are real sources of each language: installed system files where
// a Debian system has them, files that bench/fetch_syntax_sources.sh fetched,
// else the samples of the highlighting tests (small: their ratios say little).

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "editor/document/document.h"
#include "editor/syntax/language.h"
#include "editor/syntax/rope_source.h"
#include "editor/syntax/ts/highlight_cache.h"
#include "editor/syntax/ts/syntax.h"
#include "editor/text/rope.h"
#include "vemi_test_paths.h"
#include "workbench/documents/open_document.h"

namespace vem::editor::syntax::ts {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kScreenLines = 60;

// The first of the paths that exists is the language's file; a bare name is
// a sample of the highlighting tests, a relative path is in the source tree
// (third_party/tree-sitter/node_modules is there after scripts/bootstrap), and
// "$/" is the folder VEMI_SYNTAX_SOURCES names, which
// bench/fetch_syntax_sources.sh fills (with Go and Rust sources installed
// too).
struct Source {
  Language language;
  std::vector<std::string_view> paths;
};

const Source kSources[] = {
    {Language::JavaScript, {"/usr/share/javascript/jquery/jquery.js", "sample.js"}},
    {Language::TypeScript,
     {"third_party/tree-sitter/node_modules/tree-sitter/tree-sitter.d.ts", "sample.ts"}},
    {Language::Tsx,
     {"$/react-native-paper/package/src/components/BottomNavigation/BottomNavigationBar.tsx",
      "sample.tsx"}},
    {Language::Python,
     {"/usr/lib/python3.11/argparse.py", "/usr/lib/python3/dist-packages/six.py", "sample.py"}},
    {Language::Bash, {"/usr/share/doc/git/contrib/subtree/git-subtree.sh", "sample.sh"}},
    {Language::Json, {"/usr/share/iso-codes/json/iso_639-3.json", "sample.json"}},
    {Language::Yaml,
     {"/usr/lib/google-cloud-sdk/lib/googlecloudsdk/command_lib/util/apis/yaml_command_schema.yaml",
      "/usr/share/perl/5.36.0/CPAN/Kwalify/distroprefs.yml",
      "/usr/share/doc/python3-yaml/examples/pygments-lexer/example.yaml", "sample.yaml"}},
    {Language::Toml,
     {"/usr/lib/google-cloud-sdk/platform/gsutil/third_party/urllib3/pyproject.toml",
      "/usr/share/cargo/registry/regex-syntax-0.6.27/Cargo.toml", "sample.toml"}},
    {Language::Markdown, {"/usr/share/doc/nodejs/README.md", "sample.md"}},
    {Language::Html, {"/usr/share/doc/python3/python-policy.html", "sample.html"}},
    {Language::Css, {"/usr/share/gitweb/static/gitweb.css", "sample.css"}},
    {Language::Xml, {"/usr/share/xml/iso-codes/iso_639-3.xml", "sample.xml"}},
    {Language::Go, {"/usr/share/gocode/src/github.com/spf13/pflag/flag.go", "sample.go"}},
    {Language::Rust,
     {"/usr/share/cargo/registry/regex-syntax-0.6.27/src/ast/parse.rs", "sample.rs"}},
    {Language::Java,
     {"$/react-native/package/ReactAndroid/src/main/java/com/facebook/react/fabric/"
      "FabricUIManager.java",
      "sample.java"}},
    {Language::Kotlin,
     {"$/react-native/package/ReactAndroid/src/main/java/com/facebook/react/runtime/"
      "ReactHostImpl.kt",
      "sample.kt"}},
};

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Case {
  Language language;
  std::string path;
  std::string text;
};

double full_parse_seconds(const Case& c) {
  const RopeSource source{text::Rope(c.text)};
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    const auto start = Clock::now();
    auto syntax = Syntax::create(c.language, source);
    auto spans = syntax->highlights(source, 0, source.len_lines());
    benchmark::DoNotOptimize(spans.data());
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

void full_parse(benchmark::State& state, const Case& c) {
  const RopeSource source{text::Rope(c.text)};
  for (auto _ : state) {
    auto syntax = Syntax::create(c.language, source);
    auto spans = syntax->highlights(source, 0, source.len_lines());
    benchmark::DoNotOptimize(spans.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.text.size()));
  state.SetLabel(c.path);
}

// The highlights of one screen in the middle of the file, the tree as it is.
void highlight_screen(benchmark::State& state, const Case& c) {
  const RopeSource source{text::Rope(c.text)};
  const auto syntax = Syntax::create(c.language, source);
  const std::size_t first = source.len_lines() / 2;
  for (auto _ : state) {
    auto spans = syntax->highlights(source, first, first + kScreenLines);
    benchmark::DoNotOptimize(spans.data());
  }
}

enum class Key { Letter, Space, Enter, Quote, Bracket };

bool word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Where the key is pressed, from the middle of the file on: inside an
// identifier for a letter or a space, at the end of a line for the others
// (where auto-pairing pairs).
std::size_t key_position(const std::string& text, Key key) {
  const std::size_t middle = text.size() / 2;
  if (key == Key::Letter || key == Key::Space) {
    for (std::size_t i = middle; i + 2 < text.size(); ++i) {
      if (word_char(text[i - 1]) && word_char(text[i]) && word_char(text[i + 1]) &&
          !(text[i - 1] >= '0' && text[i - 1] <= '9'))
        return i;
    }
  }
  const std::size_t end = text.find('\n', middle);
  return end == std::string::npos ? text.size() : end;
}

void press(document::Document& doc, Key key) {
  switch (key) {
    case Key::Letter:
      doc.type_text("x");
      break;
    case Key::Space:
      doc.type_text(" ");
      break;
    case Key::Enter:
      doc.insert_newline();
      break;
    case Key::Quote:
      doc.type_text("\"");
      break;
    case Key::Bracket:
      doc.type_text("(");
      break;
  }
}

// As the editor's parse state does: only the lines on screen are compared
// for changes after a reparse.
void watch_screen(Syntax& syntax, const HighlightCache& screen) {
  const auto [first, end] = screen.kept_lines();
  syntax.watch_lines(first, end);
}

// Presses the key and takes it back, timing only the press: the reparse the
// edit asks for and the highlights of the screen around the cursor.
void keystroke(benchmark::State& state, const Case& c, Key key) {
  // Set up as the editor opens the file: the file's own indentation for
  // Enter, the language's quotes for auto-pairing.
  document::Document doc = document::Document::from_disk(c.text);
  if (const std::optional<document::Indent> indent = doc.detect_indent()) doc.indent = *indent;
  doc.quotes = workbench::documents::quotes_of(c.language);
  const std::string text = doc.text.to_string();
  const std::size_t at_byte = key_position(text, key);
  doc.set_cursor(doc.text.byte_to_char(at_byte), false);
  auto syntax = Syntax::create(c.language, RopeSource(doc.text));
  const std::size_t line = doc.text.byte_to_line(at_byte);
  const std::size_t first = line > kScreenLines / 2 ? line - kScreenLines / 2 : 0;
  // The screen as the editor had it before the key.
  HighlightCache screen;
  screen.highlights(*syntax, RopeSource(doc.text), first, first + kScreenLines);

  // The full parse is timed again around the keystrokes, so that a change
  // of the machine's load since start-up does not move the ratio.
  const double full_before = full_parse_seconds(c);
  double edit_seconds = 0;
  double parse_seconds = 0;
  double highlight_seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    press(doc, key);
    const auto typed = Clock::now();
    const RopeSource after(doc.text);
    screen.edit(doc.text_edits);
    watch_screen(*syntax, screen);
    syntax->update(doc.text_edits, after);
    screen.forget(syntax->take_changed_lines());
    doc.text_edits.clear();
    const auto parsed = Clock::now();
    auto spans = screen.highlights(*syntax, after, first, first + kScreenLines);
    benchmark::DoNotOptimize(spans.data());
    edit_seconds += std::chrono::duration<double>(typed - start).count();
    parse_seconds += std::chrono::duration<double>(parsed - typed).count();
    highlight_seconds += std::chrono::duration<double>(Clock::now() - parsed).count();

    state.PauseTiming();
    doc.undo();
    const RopeSource undone(doc.text);
    screen.edit(doc.text_edits);
    watch_screen(*syntax, screen);
    syntax->update(doc.text_edits, undone);
    screen.forget(syntax->take_changed_lines());
    doc.text_edits.clear();
    screen.highlights(*syntax, undone, first, first + kScreenLines);
    doc.set_cursor(doc.text.byte_to_char(at_byte), false);
    state.ResumeTiming();
  }
  const double full_seconds = (full_before + full_parse_seconds(c)) / 2;
  const double n = static_cast<double>(state.iterations());
  state.counters["vs_full_%"] =
      100.0 * (edit_seconds + parse_seconds + highlight_seconds) / n / full_seconds;
  state.counters["full_ms"] = 1e3 * full_seconds;
  state.counters["edit_us"] = 1e6 * edit_seconds / n;
  state.counters["parse_us"] = 1e6 * parse_seconds / n;
  state.counters["highlight_us"] = 1e6 * highlight_seconds / n;
}

const bool registered = [] {
  const std::filesystem::path samples =
      std::filesystem::path(VEMI_SOURCE_DIR) / "tests/editor/syntax/fixtures";
  const char* given = std::getenv("VEMI_SYNTAX_SOURCES");
  const std::filesystem::path fetched = given != nullptr ? given : "";
  std::vector<std::shared_ptr<Case>> cases;
  for (const Source& source : kSources) {
    for (const std::string_view name : source.paths) {
      if (name.starts_with("$/") && fetched.empty()) continue;
      const std::filesystem::path path = name.starts_with('/')    ? std::filesystem::path(name)
                                         : name.starts_with("$/") ? fetched / name.substr(2)
                                         : name.find('/') != std::string_view::npos
                                             ? std::filesystem::path(VEMI_SOURCE_DIR) / name
                                             : samples / name;
      if (!std::filesystem::is_regular_file(path)) continue;
      auto c = std::make_shared<Case>(Case{source.language, path.string(), read_file(path)});
      cases.push_back(std::move(c));
      break;
    }
  }
  constexpr std::pair<Key, std::string_view> kKeys[] = {{Key::Letter, "letter"},
                                                        {Key::Space, "space"},
                                                        {Key::Enter, "enter"},
                                                        {Key::Quote, "quote"},
                                                        {Key::Bracket, "bracket"}};
  for (const auto& c : cases) {
    const std::string name(Language::display_name(c->language));
    benchmark::RegisterBenchmark(("full_parse_and_highlight/" + name).c_str(),
                                 [c](benchmark::State& s) { full_parse(s, *c); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("highlight_screen/" + name).c_str(), [c](benchmark::State& s) {
      highlight_screen(s, *c);
    })->Unit(benchmark::kMicrosecond);
    for (const auto& [key, key_name] : kKeys) {
      benchmark::RegisterBenchmark(("keystroke_" + std::string(key_name) + "/" + name).c_str(),
                                   [c, key](benchmark::State& s) { keystroke(s, *c, key); })
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace
}  // namespace vem::editor::syntax::ts
