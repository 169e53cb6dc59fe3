// Parsing and highlighting a large file of every language from scratch, next
// to what one typed character costs afterwards: the incremental reparse plus
// the highlights of one screen of lines around the edit (what the editor does
// per keystroke), and the same reparse with the highlights of the whole file.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "editor/syntax/language.h"
#include "editor/syntax/string_text.h"
#include "editor/syntax/ts/syntax.h"
#include "vemi_test_paths.h"

namespace vem::editor::syntax::ts {
namespace {

constexpr std::size_t kFileBytes = 1 << 20;
constexpr std::size_t kScreenLines = 60;

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The language's test sample repeated to about kFileBytes. JSON and XML
// samples are joined into one valid document so that the parse is not all
// error recovery.
std::string large_file(Language language, const std::string& sample) {
  std::string text;
  if (language == Language::Json) {
    text = "[\n";
    while (text.size() < kFileBytes)
      text += sample + ",\n";
    text += sample + "]\n";
  } else if (language == Language::Xml) {
    const std::string body = sample.substr(sample.find('\n') + 1);
    text = sample.substr(0, sample.find('\n') + 1) + "<root>\n";
    while (text.size() < kFileBytes)
      text += body;
    text += "</root>\n";
  } else {
    while (text.size() < kFileBytes)
      text += sample;
  }
  return text;
}

struct Case {
  Language language;
  std::string text;
};

void full_parse(benchmark::State& state, const Case& c) {
  const StringText source(c.text);
  for (auto _ : state) {
    auto syntax = Syntax::create(c.language, source);
    auto spans = syntax->highlights(source, 0, source.len_lines());
    benchmark::DoNotOptimize(spans.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.text.size()));
}

// Types a space at the end of the middle line and takes it back, one edit
// per iteration.
void one_char_edit(benchmark::State& state, const Case& c, bool whole_file) {
  const StringText before(c.text);
  const std::size_t line = before.len_lines() / 2;
  const std::size_t at = before.line_to_byte(line + 1) - 1;
  std::string edited = c.text.substr(0, at);
  edited += ' ';
  edited.append(c.text, at);
  const StringText after(edited);
  const TextPoint point{line, at - before.line_to_byte(line)};
  const TextPoint next{line, point.column + 1};
  const TextEdit insert{at, at, at + 1, point, point, next};
  const TextEdit remove{at, at + 1, at, point, next, point};

  auto syntax = Syntax::create(c.language, before);
  const std::size_t first = whole_file ? 0 : line - kScreenLines / 2;
  const std::size_t end = whole_file ? before.len_lines() : first + kScreenLines;
  bool inserted = false;
  for (auto _ : state) {
    inserted = !inserted;
    const TextSource& text = inserted ? static_cast<const TextSource&>(after) : before;
    syntax->update(std::vector<TextEdit>{inserted ? insert : remove}, text);
    auto spans = syntax->highlights(text, first, end);
    benchmark::DoNotOptimize(spans.data());
  }
}

const bool registered = [] {
  const std::filesystem::path fixtures =
      std::filesystem::path(VEMI_SOURCE_DIR) / "tests/editor/syntax/fixtures";
  std::vector<std::shared_ptr<Case>> cases;
  for (const Language language : kLanguages) {
    for (const auto& entry : std::filesystem::directory_iterator(fixtures)) {
      if (Language::from_path(entry.path()) != language) continue;
      cases.push_back(
          std::make_shared<Case>(Case{language, large_file(language, read_file(entry.path()))}));
    }
  }
  for (const auto& c : cases) {
    const std::string name(Language::display_name(c->language));
    benchmark::RegisterBenchmark(("full_parse_and_highlight/" + name).c_str(),
                                 [c](benchmark::State& s) { full_parse(s, *c); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("edit_reparse_highlight_screen/" + name).c_str(),
                                 [c](benchmark::State& s) { one_char_edit(s, *c, false); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("edit_reparse_highlight_file/" + name).c_str(),
                                 [c](benchmark::State& s) { one_char_edit(s, *c, true); })
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace vem::editor::syntax::ts
