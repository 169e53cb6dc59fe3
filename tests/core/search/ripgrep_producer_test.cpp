// Searches run through ripgrep: the real one for what it really does, and
// small stand-in programs for the endings a real ripgrep rarely shows.

#include "core/search/ripgrep_producer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/search/engine_fixture.h"
#include "core/search/search_fixture.h"
#include "core/support/refusing_starter.h"

namespace vem::core::search {
namespace {

using fixtures::find;
using fixtures::SearchRun;
using fixtures::TempTree;

SearchRun with_rg(const TempTree& tree, SearchOptions options,
                  std::filesystem::path program = "rg") {
  return fixtures::search(tree.root(), std::move(options), {}, 0, std::move(program));
}

// A stand-in for ripgrep: a shell script with the given body.
std::filesystem::path fake_rg(const TempTree& tree, std::string_view body) {
  const std::filesystem::path script = tree / "bin/fake-rg";
  tree.write("bin/fake-rg", "#!/bin/sh\n" + std::string(body) + "\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script;
}

const std::string kBegin = R"({"type":"begin","data":{"path":{"text":"a.txt"}}})";
const std::string kMatch =
    R"({"type":"match","data":{"path":{"text":"a.txt"},"lines":{"text":"hi\n"},"line_number":1,"submatches":[{"start":0,"end":2}]}})";
const std::string kEnd = R"({"type":"end","data":{"path":{"text":"a.txt"},"binary_offset":null}})";

std::string print_lines(std::initializer_list<std::string> lines) {
  std::string body;
  for (const std::string& line : lines)
    body += "printf '%s\\n' '" + line + "'\n";
  return body;
}

TEST(RipgrepProducer, Endings) {
  TempTree tree;
  tree.write("a.txt", "hello\n");

  const SearchRun none = with_rg(tree, find("absent"));
  EXPECT_EQ(none.summary.outcome, Outcome::finished());
  EXPECT_TRUE(none.batches.empty());

  SearchOptions regex = find("(");
  regex.regex = true;
  const SearchRun invalid = with_rg(tree, regex);
  EXPECT_EQ(invalid.summary.outcome, Outcome::invalid_pattern("unclosed group"));
  EXPECT_EQ(invalid.summary.problem_count, 0u);

  SearchOptions glob = find("hello");
  glob.exclude = {"{a"};
  EXPECT_EQ(with_rg(tree, glob).summary.outcome.kind, Outcome::Kind::InvalidPattern);

  SearchOptions missing = find("hello");
  missing.paths = {"a.txt", "nope"};
  const SearchRun partial = with_rg(tree, missing);
  EXPECT_EQ(partial.summary.outcome, Outcome::finished());
  EXPECT_EQ(partial.files().size(), 1u);
  EXPECT_EQ(partial.summary.problems,
            std::vector<std::string>{"nope: No such file or directory (os error 2)"});

  EXPECT_EQ(with_rg(tree, find("hello"), fake_rg(tree, "exit 3")).summary.outcome,
            Outcome::failed("ripgrep ended unexpectedly (status Some(3))."));
  EXPECT_EQ(with_rg(tree, find("hello"), fake_rg(tree, "kill -9 $$")).summary.outcome,
            Outcome::failed("ripgrep ended unexpectedly (status None)."));
  const SearchRun said =
      with_rg(tree, find("hello"), fake_rg(tree, "echo 'rg: it broke' >&2\necho more >&2\nexit 7"));
  EXPECT_EQ(said.summary.outcome, Outcome::failed("it broke"));
  EXPECT_EQ(said.summary.problems, (std::vector<std::string>{"it broke", "more"}));

  EXPECT_EQ(with_rg(tree, find("hello"), tree / "bin/missing-rg").summary.outcome,
            Outcome::failed("ripgrep could not be started: required tool is not available: "
                            "missing-rg"));
}

TEST(RipgrepProducer, OutputLines) {
  TempTree tree;
  // A line past the limit is skipped and counted, the lines after it read;
  // the same as a last line without a line feed is dropped uncounted.
  const std::string long_line = "head -c 16777217 /dev/zero | tr '\\0' x; echo\n";
  const std::string long_tail = "head -c 16777217 /dev/zero | tr '\\0' x\n";
  const SearchRun run =
      with_rg(tree, find("hi"),
              fake_rg(tree, print_lines({kBegin, kMatch}) + long_line + "printf 'not json\\n'\n" +
                                print_lines({kEnd}) + long_tail + "exit 0"));
  EXPECT_EQ(run.summary.outcome, Outcome::finished());
  EXPECT_EQ(run.summary.skipped_lines, 2u);
  ASSERT_EQ(run.files().size(), 1u);
  EXPECT_EQ(run.files()[0].lines.size(), 1u);

  // Output that ends inside a file, even on a last line without a line feed.
  const SearchRun cut =
      with_rg(tree, find("hi"),
              fake_rg(tree, print_lines({kBegin, kMatch}) + "printf '%s' '" + kEnd + "'"));
  EXPECT_EQ(cut.files().size(), 1u);
  const SearchRun unfinished =
      with_rg(tree, find("hi"), fake_rg(tree, print_lines({kBegin, kMatch})));
  EXPECT_TRUE(unfinished.files().empty());

  // Standard error beyond its limit is drained, not kept.
  const SearchRun noisy =
      with_rg(tree, find("hi"), fake_rg(tree, "head -c 200000 /dev/zero | tr '\\0' e >&2\nexit 1"));
  EXPECT_EQ(noisy.summary.outcome, Outcome::finished());
  ASSERT_EQ(noisy.summary.problems.size(), 1u);
  EXPECT_EQ(noisy.summary.problems[0].size(), engine::kStderrLimit);
}

TEST(RipgrepProducer, ResultCapKillsRipgrep) {
  TempTree tree;
  std::string text;
  for (int i = 0; i < 150; ++i)
    text += "needle\n";
  tree.write("a.txt", text);
  SearchOptions options = find("needle");
  options.max_results = 100;
  const SearchRun run = with_rg(tree, options);
  EXPECT_EQ(run.summary.outcome, Outcome::limit_reached());
  ASSERT_EQ(run.files().size(), 1u);
  EXPECT_EQ(run.files()[0].lines.size(), 100u);

  // A ripgrep that would never end on its own is killed the same way.
  const SearchRun endless = with_rg(
      tree, options, fake_rg(tree, "while :; do\n" + print_lines({kBegin, kMatch, kEnd}) + "done"));
  EXPECT_EQ(endless.summary.outcome, Outcome::limit_reached());
}

TEST(RipgrepProducer, StopEndsRipgrep) {
  TempTree tree;
  tree.write("a.txt", "hello\n");
  const std::filesystem::path sleeper = fake_rg(tree, "exec sleep 600");
  for (int i = 0; i < 2; ++i) {
    fixtures::Receiver receiver;
    auto handle =
        engine::start(tree.root(), find("hello"), {}, sleeper,
                      std::make_shared<std::atomic<std::uint64_t>>(0), receiver.callback());
    // Once at once, perhaps before the child is stored; once later.
    if (i == 1) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    handle.stop();
    EXPECT_EQ(receiver.wait().summary.outcome, Outcome::cancelled());
  }
}

TEST(RipgrepProducer, ConfigurationFileHasNoEffect) {
  TempTree tree;
  tree.write("a.txt", "hello\n");
  tree.write("rgrc", "--invert-match\n");
  ASSERT_EQ(::setenv("RIPGREP_CONFIG_PATH", (tree / "rgrc").c_str(), 1), 0);
  const SearchRun real = with_rg(tree, find("hello"));
  const SearchRun seen = with_rg(
      tree, find("hello"),
      fake_rg(tree, "if [ -n \"${RIPGREP_CONFIG_PATH+set}\" ]; then echo seen >&2; exit 3; fi"));
  ::unsetenv("RIPGREP_CONFIG_PATH");
  EXPECT_EQ(real.files().size(), 1u);
  EXPECT_EQ(seen.summary.outcome, Outcome::finished());
}

TEST(RipgrepProducer, NoStandardErrorThread) {
  TempTree tree;
  tree.write("a.txt", "hello\n");
  // Nobody reads its standard error, which is closed: ripgrep still ends.
  const SearchRun run = fixtures::search(
      tree.root(), find("hello"), {}, 0,
      fake_rg(tree, "head -c 200000 /dev/zero >&2\n" + print_lines({kBegin, kMatch, kEnd})),
      vem::test::RefusingStarter().refuse("search-stderr", 1).starter());
  EXPECT_EQ(run.files().size(), 1u);
  EXPECT_TRUE(run.summary.problems.empty());
}

}  // namespace
}  // namespace vem::core::search
