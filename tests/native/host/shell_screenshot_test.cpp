// The window shell as it is painted, under a virtual X display: the welcome
// page of a window without a project, and a project window with its side and
// bottom panels open. Each picture is written under the build folder for
// people to look at, and must not be one flat colour.

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "core/project/project.h"
#include "core/support/temp_tree.h"
#include "native/process_services.h"
#include "native/support/background_program.h"
#include "native/support/desktop_session.h"
#include "vemi_test_paths.h"

namespace vem::native {
namespace {

namespace fs = std::filesystem;

class ShellScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display_.missing().empty()) GTEST_SKIP() << display_.missing();
    if (!test::find_program("xwininfo") || !test::find_program("import")) {
      GTEST_SKIP() << "xwininfo (x11-utils) and import (imagemagick) are not installed";
    }
    fs::create_directories(work_.path() / "config");
    fs::create_directories(work_.path() / "runtime");
  }

  std::map<std::string, std::string> env() const {
    return {{"DISPLAY", display_.name()},
            {"VEMI_CONFIG_DIR", (work_.path() / "config").string()},
            {"VEMI_RUNTIME_DIR", (work_.path() / "runtime").string()},
            {"XDG_RUNTIME_DIR", (work_.path() / "runtime").string()},
            {"HOME", work_.path().string()},
            {"NO_COLOR", "1"},
            {"ASAN_OPTIONS", "detect_leaks=0"}};
  }

  std::string x_output(const std::vector<std::string>& command) const {
    return test::output_of(command, {{"DISPLAY", display_.name()}, {"LC_ALL", "C.UTF-8"}});
  }

  // The id of the program's shown window, once there is one.
  std::optional<std::string> shown_window() const {
    const std::string tree = x_output({test::find_program("xwininfo")->string(), "-root", "-tree"});
    static const std::regex line(R"re(^\s*(0x[0-9a-f]+) ".*": \("vemi" "vemi"\))re");
    std::istringstream lines(tree);
    for (std::string text; std::getline(lines, text);) {
      std::smatch match;
      if (!std::regex_search(text, match, line)) continue;
      const std::string id = match[1];
      if (x_output({test::find_program("xwininfo")->string(), "-id", id}).find("IsViewable") !=
          std::string::npos) {
        return id;
      }
    }
    return std::nullopt;
  }

  // The number of distinct colours of the picture (0 when it cannot be read).
  static std::size_t colours(const fs::path& png) {
    std::ifstream in(png, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    const auto icon = decode_icon(bytes);
    if (!icon) return 0;
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < icon->rgba.size(); i += 4) {
      seen.insert(static_cast<std::uint32_t>(icon->rgba[i]) << 16 |
                  static_cast<std::uint32_t>(icon->rgba[i + 1]) << 8 | icon->rgba[i + 2]);
      if (seen.size() > 16) break;
    }
    return seen.size();
  }

  // Starts the program, waits for its painted window and writes the picture.
  // `settle`: the picture is taken again after this long, for content that
  // arrives from the program's workers after its first frames.
  std::size_t picture(const std::vector<std::string>& args, const std::string& name,
                      std::chrono::milliseconds settle = {}) {
    test::BackgroundProgram vemi(VEMI_EXE, args, env(), work_.path());
    const fs::path shots = fs::path(VEMI_EXE).parent_path() / "screenshots";
    fs::create_directories(shots);
    const fs::path png = shots / name;
    std::size_t found = 0;
    test::wait_until([&] {
      const std::optional<std::string> window = shown_window();
      if (!window) return false;
      fs::remove(png);
      x_output({test::find_program("import")->string(), "-window", *window, png.string()});
      found = colours(png);
      // The frame's bars, panels and text: far more than a cleared window.
      return found > 16;
    });
    if (settle.count() > 0 && found > 16) {
      std::this_thread::sleep_for(settle);
      if (const std::optional<std::string> window = shown_window()) {
        x_output({test::find_program("import")->string(), "-window", *window, png.string()});
        found = colours(png);
      }
    }
    EXPECT_TRUE(fs::exists(png)) << vemi.err();
    return found;
  }

  test::VirtualDisplay display_;
  test::TempTree work_;
};

TEST_F(ShellScreenshot, WelcomePage) {
  const fs::path recent = work_.mkdir("demo-app");
  std::ofstream(work_.path() / "config" / "state.json")
      << R"({"recentProjects":[{"path":")" << recent.string() << R"(","lastOpened":1}]})";
  EXPECT_GT(picture({}, "shell_welcome.png"), 16u);
}

TEST_F(ShellScreenshot, ProjectWindowWithSideAndBottomPanels) {
  const fs::path project = work_.mkdir("api-server");
  EXPECT_GT(picture({project.string()}, "shell_project.png"), 16u);
}

TEST_F(ShellScreenshot, ProjectWindowWithTheExplorerTree) {
  const fs::path project = work_.mkdir("tiny-app");
  work_.write("tiny-app/src/main.rs", "fn main() {}\n");
  work_.write("tiny-app/src/lib/util.ts", "export {};\n");
  work_.write("tiny-app/Cargo.toml", "[package]\n");
  work_.write("tiny-app/README.md", "# tiny\n");
  work_.write("tiny-app/.gitignore", "target\n");
  core::project::ProjectState state;
  state.explorer = core::project::ExplorerState{{"src", "src/lib"}, {"src/main.rs"}, "src/main.rs"};
  ASSERT_TRUE(core::project::Project(project).save_state(state));
  EXPECT_GT(picture({project.string()}, "explorer_tree.png", std::chrono::milliseconds(1500)), 16u);
}

}  // namespace
}  // namespace vem::native
