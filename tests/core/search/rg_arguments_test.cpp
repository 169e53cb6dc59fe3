// The exact command line a search hands ripgrep, as a program that records
// its arguments receives it.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/search/engine_fixture.h"
#include "core/search/ignore_fixture.h"

namespace vem::core::search {
namespace {

std::vector<std::string> recorded_arguments(const fixtures::TempTree& tree, SearchOptions options,
                                            std::vector<std::string> extra_excludes) {
  const std::filesystem::path log = tree / "arguments.log";
  const std::filesystem::path script =
      tree.write("bin/recording-rg", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                                         log.string() + "'; done\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  fixtures::search(tree.root(), std::move(options), std::move(extra_excludes), 0, script);
  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

TEST(RipgrepArguments, PlainLiteralSearch) {
  fixtures::TempTree tree;
  SearchOptions options;
  options.pattern = "foo";
  options.case_mode = CaseMode::Smart;
  options.max_file_bytes = 16 * 1024 * 1024;
  options.max_results = 100;
  EXPECT_EQ(recorded_arguments(tree, options, {}),
            (std::vector<std::string>{"--json", "--no-config", "--smart-case", "--fixed-strings",
                                      "--crlf", "--max-filesize=16777216", "--glob=!.git",
                                      "--regexp=foo", "--"}));
}

TEST(RipgrepArguments, EveryOptionInItsPlace) {
  fixtures::TempTree tree;
  SearchOptions options;
  options.pattern = "-e x|y";
  options.regex = true;
  options.whole_word = true;
  options.hidden = true;
  options.no_ignore = true;
  options.case_mode = CaseMode::Insensitive;
  options.max_file_bytes = 1048576;
  options.max_results = 100;
  options.exclude = {"dist", "  ", " *.min.js "};
  options.include = {"*.rs"};
  options.paths = {"src", "-odd"};
  EXPECT_EQ(recorded_arguments(tree, options, {".DS_Store"}),
            (std::vector<std::string>{"--json", "--no-config", "--ignore-case", "--word-regexp",
                                      "--hidden", "--no-ignore", "--crlf", "--max-filesize=1048576",
                                      "--glob=!.git", "--glob=!.DS_Store", "--glob=!dist",
                                      "--glob=!*.min.js", "--regexp=-e x|y", "--", "src", "-odd"}));
}

}  // namespace
}  // namespace vem::core::search
