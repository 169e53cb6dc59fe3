#include "core/lsp/servers.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "core/support/temp_tree.h"

namespace vem::core::lsp::servers {
namespace {

TEST(LanguageId, ByNameAndExtension) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"src/main.RS", "rust"},
      {"/h/.bashrc", "shellscript"},
      {".BASHRC", std::nullopt},
      {"a.zsh", std::nullopt},
      {"Makefile", std::nullopt},
      {"name.", std::nullopt},
      {"C:\\x\\a.tsx", "typescriptreact"},
      {".rs", "rust"},
      {"a.markdown", "markdown"},
      {"a.yml", "yaml"},
      {"a.pyi", "python"},
  };
  for (const auto& [path, id] : cases) {
    const auto got = language_id(path);
    EXPECT_EQ(got ? std::optional<std::string>(*got) : std::nullopt, id) << path;
  }
}

// A project and a search path of fake programs.
class Resolve : public ::testing::Test {
 protected:
  Resolve() {
    lookup.on_path = [this](std::string_view program) -> std::optional<std::filesystem::path> {
      const auto path = tree / ("bin/" + std::string(program));
      if (std::filesystem::exists(path)) return path;
      return std::nullopt;
    };
    lookup.data_dir = [](std::string_view name, const std::filesystem::path& root) {
      return std::filesystem::path("/data") / name / root.filename();
    };
    root = tree.mkdir("project");
  }
  std::filesystem::path program(const std::string& relative) {
    const auto path = tree.write(relative, "#!/bin/sh\n");
    ::chmod(path.c_str(), 0755);
    return path;
  }
  std::vector<Resolved> run(std::string_view language) {
    return resolve(root, language, configured, lookup);
  }

  test::TempTree tree;
  std::filesystem::path root;
  std::map<std::string, ServerConfig> configured;
  ServerLookup lookup;
};

TEST_F(Resolve, BuiltInRowWithItsDataFolder) {
  auto resolved = run("java");
  ASSERT_EQ(resolved.size(), 1u);
  EXPECT_EQ(resolved[0].name, "jdtls");
  EXPECT_EQ(std::get<std::string>(resolved[0].launch), "jdtls");
  program("bin/jdtls");
  resolved = run("java");
  const auto& started = std::get<Launch>(resolved[0].launch);
  EXPECT_EQ(started.args, (std::vector<std::string>{"-data", "/data/jdtls/project"}));
  EXPECT_EQ(started.root, root);
  EXPECT_EQ(std::get<std::string>(run("kotlin")[0].launch), "kotlin-lsp or intellij-server");
}

TEST_F(Resolve, SettingsSwitchOffReplaceAndAddServers) {
  configured["typescript"].enabled = false;
  EXPECT_TRUE(run("typescript").empty());
  EXPECT_TRUE(run("javascript").empty());

  const auto analyzer = program("tools/ra");
  configured["rust-analyzer"].command = analyzer.string();
  configured["mine"].command = "mine-lsp";
  configured["mine"].languages = std::vector<std::string>{"rust"};
  configured["mine"].env = {{"B", "2"}, {"A", "1"}};
  configured["nolang"].command = "x";
  program("bin/mine-lsp");
  auto resolved = run("rust");
  ASSERT_EQ(resolved.size(), 2u);
  EXPECT_EQ(resolved[0].name, "mine");
  EXPECT_EQ(std::get<Launch>(resolved[0].launch).env,
            (std::vector<std::pair<std::string, std::string>>{{"A", "1"}, {"B", "2"}}));
  EXPECT_EQ(resolved[1].name, "rust-analyzer");
  EXPECT_EQ(std::get<Launch>(resolved[1].launch).program, analyzer);
  EXPECT_TRUE(std::get<Launch>(resolved[1].launch).args.empty());
  configured["rust-analyzer"].command = (tree / "tools/missing").string();
  EXPECT_EQ(std::get<std::string>(run("rust")[1].launch), (tree / "tools/missing").string());

  configured["pyright"].command = analyzer.string();
  EXPECT_EQ(std::get<Launch>(run("python")[0].launch).args, std::vector<std::string>{"--stdio"});
  configured["pyright"].args = std::vector<std::string>{"--x", "{data}/y"};
  EXPECT_EQ(std::get<Launch>(run("python")[0].launch).args,
            (std::vector<std::string>{"--x", "/data/pyright/project/y"}));

  configured["gomore"].languages = std::vector<std::string>{"go"};
  resolved = run("go");
  ASSERT_EQ(resolved.size(), 2u);
  EXPECT_EQ(std::get<std::string>(resolved[0].launch), "no command is set");
  EXPECT_EQ(resolved[1].name, "gopls");
}

TEST_F(Resolve, ProjectToolsWinAndRelativePathsAreNotSearched) {
  program("project/bin/tool");
  EXPECT_FALSE(find(root, "bin/tool", lookup));
  EXPECT_FALSE(find(root, "", lookup));
  program("bin/taplo");
  const auto local = program("project/node_modules/.bin/taplo");
  EXPECT_EQ(find(root, "taplo", lookup), local);
  EXPECT_EQ(std::get<Launch>(run("toml")[0].launch).args,
            (std::vector<std::string>{"lsp", "stdio"}));
}

TEST_F(Resolve, TypeScriptSevenIsPreferredWhenTheProjectHasIt) {
  program("bin/typescript-language-server");
  tree.write("project/node_modules/typescript/package.json", R"({"version":"7.0.1"})");
  program("project/node_modules/.bin/tsc");
  auto launch = std::get<Launch>(run("javascript")[0].launch);
  EXPECT_EQ(launch.program.filename(), "tsc");
  EXPECT_EQ(launch.args, (std::vector<std::string>{"--lsp", "--stdio"}));
  tree.write("project/node_modules/typescript/package.json", R"({"version":"5.4.0"})");
  launch = std::get<Launch>(run("javascript")[0].launch);
  EXPECT_EQ(launch.program.filename(), "typescript-language-server");
  EXPECT_EQ(launch.args, std::vector<std::string>{"--stdio"});
}

TEST_F(Resolve, MajorVersions) {
  const std::vector<std::pair<std::string, std::optional<std::uint32_t>>> cases = {
      {R"({"version":"7.0.0-dev"})", 7},
      {R"({"version":"+12"})", 12},
      {R"({"version":"v7"})", std::nullopt},
      {R"({"version":"-1.0"})", std::nullopt},
      {R"({"version":7})", std::nullopt},
      {"not json", std::nullopt},
      {R"({"version":"99999999999.1"})", std::nullopt},
  };
  for (const auto& [text, major] : cases)
    EXPECT_EQ(major_version(tree.write("p.json", text)), major) << text;
  EXPECT_FALSE(major_version(tree / "missing.json"));
  EXPECT_FALSE(major_version(tree.write("big.json", std::string(kMaxPackageJson + 1, ' '))));
}

TEST(DataDir, OnePerServerAndProject) {
  // The real cache folder is left alone: app_dir may move an older folder.
  test::TempTree cache;
  const char* saved = ::getenv("XDG_CACHE_HOME");
  const std::optional<std::string> previous =
      saved ? std::optional<std::string>(saved) : std::nullopt;
  ::setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
  const auto a = system_data_dir("gopls", "/p/a");
  EXPECT_EQ(a, system_data_dir("gopls", "/p/a"));
  EXPECT_NE(a, system_data_dir("gopls", "/p/b"));
  EXPECT_EQ(a.parent_path().filename(), "gopls");
  EXPECT_EQ(a.parent_path().parent_path().filename(), "language-servers");
  EXPECT_EQ(a.filename().native().size(), 16u);
  EXPECT_EQ(a.parent_path().parent_path().parent_path(), cache.path() / "vemi");
  if (previous) {
    ::setenv("XDG_CACHE_HOME", previous->c_str(), 1);
  } else {
    ::unsetenv("XDG_CACHE_HOME");
  }
}

}  // namespace
}  // namespace vem::core::lsp::servers
