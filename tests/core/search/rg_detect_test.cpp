// Deciding whether an installed ripgrep can be used: real programs at
// absolute paths stand in for ripgrep and answer --version in every way the
// detection has to judge.

#include "core/search/rg_detect.h"

#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/search/ignore_fixture.h"

namespace vem::core::search::rg {
namespace {

using fixtures::TempTree;

std::string detect_script(const TempTree& tree, std::string_view name, std::string_view body) {
  const std::filesystem::path script = tree.write(name, "#!/bin/sh\n" + std::string(body) + "\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script.string();
}

std::string detect_refusal(const Detected& detected) {
  const auto* text = std::get_if<std::string>(&detected);
  return text != nullptr ? *text : std::string("(accepted)");
}

TEST(RipgrepVersion, ParsesTheFirstLine) {
  struct Case {
    std::string_view text;
    std::optional<std::string> version;
  };
  const Case cases[] = {
      {"ripgrep 14.1.0\n-SIMD -AVX\n", "14.1.0"},
      {"  ripgrep 13.0.0 (rev af6b6c543b)", "13.0.0"},
      {"ripgrep +11", "+11"},
      {"ripgrep x.y", std::nullopt},
      {"ripgrep", std::nullopt},
      {"rg 14.1.0", std::nullopt},
      {"\nripgrep 14.1.0", std::nullopt},
      {"ripgrep 99999999999.0", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_version(c.text), c.version) << c.text;
  }
}

TEST(RipgrepDetection, JudgesWhatTheProgramSays) {
  TempTree tree;
  const std::string good = detect_script(tree, "good", "echo 'ripgrep 14.1.1'");
  const Detected found = detect(good);
  ASSERT_TRUE(std::holds_alternative<Ripgrep>(found)) << detect_refusal(found);
  EXPECT_EQ(std::get<Ripgrep>(found).version, "14.1.1");
  EXPECT_EQ(std::get<Ripgrep>(found).path, std::filesystem::path(good));

  const std::string old = detect_script(tree, "old", "echo 'ripgrep 10.1.0'");
  EXPECT_EQ(detect_refusal(detect(old)),
            "ripgrep 10.1.0 is too old; version 11 or newer is needed.");
  const std::string older = detect_script(tree, "older", "echo 'ripgrep 0.10.0'");
  EXPECT_EQ(detect_refusal(detect(older)),
            "ripgrep 0.10.0 is too old; version 11 or newer is needed.");

  const std::string other = detect_script(tree, "other", "echo ' grep (GNU grep) 3.8 '");
  EXPECT_EQ(detect_refusal(detect(other)),
            other + " does not look like ripgrep (it said: grep (GNU grep) 3.8).");
  const std::string failing = detect_script(tree, "failing", "echo 'ripgrep 14.1.0'; exit 2");
  EXPECT_EQ(detect_refusal(detect(failing)),
            failing + " did not answer --version as ripgrep does.");
  const std::string asks = detect_script(
      tree, "asks", "[ \"$1\" = --version ] && [ $# -eq 1 ] && echo 'ripgrep 12.0.0'");
  EXPECT_TRUE(std::holds_alternative<Ripgrep>(detect(asks)));
}

TEST(RipgrepDetection, RefusesPathsBeforeRunningAnything) {
  EXPECT_EQ(detect_refusal(detect("rg")), "The ripgrep path in the settings must be absolute: rg");
  EXPECT_EQ(detect_refusal(detect("~/bin/rg")),
            "The ripgrep path in the settings must be absolute: ~/bin/rg");
  TempTree tree;
  const std::string missing = (tree / "nowhere/rg").string();
  EXPECT_EQ(detect_refusal(detect(missing)), "ripgrep was not found at " + missing + ".");
}

TEST(RipgrepDetection, ProgramThatNeverAnswersIsKilled) {
  TempTree tree;
  const std::string silent = detect_script(tree, "silent", "exec sleep 60");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(detect_refusal(detect(silent)), silent + " did not answer --version as ripgrep does.");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  // Printing and then hanging is no better.
  const std::string hangs = detect_script(tree, "hangs", "echo 'ripgrep 14.0.0'\nexec sleep 60");
  EXPECT_EQ(detect_refusal(detect(hangs)), hangs + " did not answer --version as ripgrep does.");
}

}  // namespace
}  // namespace vem::core::search::rg
