#include "core/format/format_plan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/format/rust_edition.h"
#include "core/support/temp_tree.h"

namespace vem::core::format {
namespace {

class Formatters : public ::testing::Test {
 protected:
  Formatters() {
    lookup.on_path = [this](std::string_view program) -> std::optional<std::filesystem::path> {
      const auto path = tree / ("bin/" + std::string(program));
      if (std::filesystem::exists(path)) return path;
      return std::nullopt;
    };
    lookup.data_dir = [](std::string_view, const std::filesystem::path&) {
      return std::filesystem::path("/data");
    };
    root = tree.mkdir("project");
    for (const auto* name : {"prettier", "gofmt", "shfmt", "rustfmt", "google-java-format", "mine"})
      program(std::string("bin/") + name);
  }
  std::filesystem::path program(const std::string& relative) {
    const auto path = tree.write(relative, "#!/bin/sh\n");
    ::chmod(path.c_str(), 0755);
    return path;
  }
  FormatResolution run(std::string_view language, std::optional<std::string> choice = {}) {
    return resolve(root, language, formatters, choice, lookup);
  }
  Plan plan(std::string_view language, std::optional<std::string> choice = {}) {
    auto resolved = run(language, std::move(choice));
    EXPECT_TRUE(std::holds_alternative<resolution::Run>(resolved)) << language;
    return std::holds_alternative<resolution::Run>(resolved)
               ? std::get<resolution::Run>(resolved).plan
               : Plan{};
  }
  std::vector<std::string> args_of(const Plan& plan, const std::filesystem::path& document,
                                   std::optional<FormatRange> range = {}) {
    auto command = plan.command(root, document, range);
    if (!command) return {"(none)"};
    return command->std_command()->args;
  }

  test::TempTree tree;
  std::filesystem::path root;
  std::map<std::string, FormatterConfig> formatters;
  lsp::servers::ServerLookup lookup;
};

TEST_F(Formatters, BuiltInTable) {
  const auto prettier = plan("typescriptreact");
  EXPECT_EQ(prettier.name, "prettier");
  EXPECT_EQ(prettier.args, (std::vector<std::string>{"--stdin-filepath", "{file}"}));
  EXPECT_TRUE(prettier.range_args);
  EXPECT_EQ(prettier.timeout, std::chrono::seconds(15));
  EXPECT_TRUE(plan("go").args.empty());
  EXPECT_EQ(plan("shellscript").name, "shfmt");
  EXPECT_TRUE(std::holds_alternative<resolution::NoFormatter>(run("xml")));
  EXPECT_TRUE(std::holds_alternative<resolution::NotInstalled>(run("python")));
  EXPECT_TRUE(std::holds_alternative<resolution::Off>(run("go", "none")));
  EXPECT_TRUE(std::holds_alternative<resolution::LanguageServer>(run("go", "language-server")));
}

TEST_F(Formatters, SettingsOverrideTheTable) {
  formatters["xml"].command = "mine";
  EXPECT_EQ(plan("xml").name, "mine");
  formatters["go"].command = "none";
  EXPECT_TRUE(std::holds_alternative<resolution::Off>(run("go", "language-server")));
  formatters["shellscript"].timeout_seconds = 60;
  EXPECT_TRUE(std::holds_alternative<resolution::Off>(run("shellscript", "none")));
  EXPECT_EQ(plan("shellscript").timeout, std::chrono::seconds(60));
  formatters["rust"].command = "rustfmt";
  EXPECT_EQ(plan("rust").args, (std::vector<std::string>{"--edition", "{rust_edition}"}));
  formatters["rust"].command = (tree / "bin/rustfmt").string();
  EXPECT_TRUE(plan("rust").args.empty());
  formatters["rust"].command.reset();
  formatters["rust"].args = std::vector<std::string>{"--x"};
  EXPECT_EQ(plan("rust").name, "rustfmt");
  EXPECT_EQ(plan("rust").args, std::vector<std::string>{"--x"});
  for (const auto& [seconds, expected] : {std::pair{0, 1}, {1000, 300}}) {
    formatters["go"] = FormatterConfig{};
    formatters["go"].timeout_seconds = seconds;
    EXPECT_EQ(plan("go").timeout, std::chrono::seconds(expected));
  }
  formatters["go"].command = "~/missing-formatter";
  const auto missing = run("go");
  ASSERT_TRUE(std::holds_alternative<resolution::NotInstalled>(missing));
  EXPECT_EQ(std::get<resolution::NotInstalled>(missing).program, "~/missing-formatter");
  formatters["go"] = FormatterConfig{};
  formatters["go"].env = {{"B", "2"}, {"A", "1"}};
  EXPECT_EQ(plan("go").env,
            (std::vector<std::pair<std::string, std::string>>{{"A", "1"}, {"B", "2"}}));
}

TEST_F(Formatters, CommandsFillPlaceholders) {
  const auto document = root / "src" / "a.ts";
  EXPECT_EQ(args_of(plan("typescript"), document, FormatRange{3, 7, 2, 9}),
            (std::vector<std::string>{"--stdin-filepath", document.string(), "--range-start", "2",
                                      "--range-end", "9"}));
  EXPECT_EQ(args_of(plan("java"), root / "A.java", FormatRange{3, 7, 0, 0}),
            (std::vector<std::string>{"-", "--lines", "3:7"}));
  EXPECT_EQ(args_of(plan("rust"), root / "a.rs", FormatRange{1, 1, 0, 0}),
            std::vector<std::string>{"(none)"});
  formatters["go"].args = std::vector<std::string>{"{start_line}"};
  formatters["go"].range_args = std::vector<std::string>{"{file}:{end_line}"};
  EXPECT_EQ(args_of(plan("go"), root / "a.go", FormatRange{1, 2, 0, 0}),
            (std::vector<std::string>{"{start_line}", (root / "a.go").string() + ":2"}));
  // The working folder is the document's folder when it exists.
  EXPECT_EQ(plan("go").command(root, document, std::nullopt)->std_command()->cwd, root.string());
}

TEST_F(Formatters, RustEditions) {
  const auto edition = [&](const std::string& folder) {
    return args_of(plan("rust"), root / folder / "main.rs")[1];
  };
  EXPECT_EQ(edition("src"), "2021");
  tree.write("Cargo.toml", "[package]\nedition = \"2015\"\n");  // above the root: not read
  EXPECT_EQ(edition("src"), "2021");
  tree.write("project/Cargo.toml", "[workspace.package]\nedition = \"2024\"\n");
  tree.write("project/a/Cargo.toml", "[package]\nname = \"a\"\nedition.workspace = true\n");
  tree.write("project/b/Cargo.toml", "[package]\nedition = '2018'\n");
  tree.write("project/c/Cargo.toml", "[package] # comment\nedition = \"2018\"\n");
  EXPECT_EQ(edition("a/src"), "2024");
  EXPECT_EQ(edition("b/src"), "2018");
  EXPECT_EQ(edition("c"), "2024");
  tree.write("project/Cargo.toml", "[workspace]\n");
  EXPECT_EQ(edition("a"), "2021");
  using namespace rust_edition;
  EXPECT_EQ(
      edition_in(tree.write("x.toml", "[package]\nedition = { workspace = true }\n"), "[package]"),
      EditionEntry(Inherited{}));
  EXPECT_EQ(edition_in(tree.write("y.toml", "[package]\nedition = \"20\"\nedition=\"2018\"\n"),
                       "[package]"),
            EditionEntry(Given{"2018"}));
  EXPECT_EQ(edition_in(tree.write("z.toml", "\xFF[package]\nedition=\"2018\"\n"), "[package]"),
            EditionEntry(Missing{}));
}

}  // namespace
}  // namespace vem::core::format
