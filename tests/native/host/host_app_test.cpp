// The built executable opening real windows under a virtual X display: the
// title, the windows reopened from the state file, saved geometry and the
// cascade, the project a window records for the next start, the quit on a
// termination signal, and an idle loop that uses no processor time.

#include <algorithm>
#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/config/app_state.h"
#include "core/config/config_store.h"
#include "core/support/temp_tree.h"
#include "native/support/background_program.h"
#include "native/support/desktop_session.h"
#include "vemi_test_paths.h"

namespace vem::native {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

struct XWindow {
  std::string id;
  std::string title;
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  bool viewable = false;
};

class HostApp : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display_.missing().empty()) GTEST_SKIP() << display_.missing();
    if (!test::find_program("xwininfo") || !test::find_program("xprop")) {
      GTEST_SKIP() << "xwininfo and xprop (x11-utils) are not installed";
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
            // The GL driver keeps memory until the process ends.
            {"ASAN_OPTIONS", "detect_leaks=0"}};
  }

  std::unique_ptr<test::BackgroundProgram> start(const std::vector<std::string>& args) {
    return std::make_unique<test::BackgroundProgram>(VEMI_EXE, args, env(), work_.path());
  }

  std::string x_output(const std::vector<std::string>& command) const {
    // In a UTF-8 locale xprop prints titles as they are, not as octal escapes.
    return test::output_of(command, {{"DISPLAY", display_.name()}, {"LC_ALL", "C.UTF-8"}});
  }

  // The program's windows, with titles and geometry.
  std::vector<XWindow> windows() const {
    std::vector<XWindow> found;
    const std::string tree = x_output({test::find_program("xwininfo")->string(), "-root", "-tree"});
    static const std::regex line(
        R"re(^\s*(0x[0-9a-f]+) ".*": \("vemi" "vemi"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+))re");
    std::istringstream lines(tree);
    for (std::string text; std::getline(lines, text);) {
      std::smatch match;
      if (!std::regex_search(text, match, line)) continue;
      XWindow window;
      window.id = match[1];
      window.width = std::stoi(match[2]);
      window.height = std::stoi(match[3]);
      window.x = std::stoi(match[4]);
      window.y = std::stoi(match[5]);
      const std::string name =
          x_output({test::find_program("xprop")->string(), "-id", window.id, "_NET_WM_NAME"});
      const std::size_t open = name.find('"');
      if (open != std::string::npos)
        window.title = name.substr(open + 1, name.rfind('"') - open - 1);
      window.viewable = x_output({test::find_program("xwininfo")->string(), "-id", window.id})
                            .find("IsViewable") != std::string::npos;
      found.push_back(window);
    }
    return found;
  }

  // Waits until `count` windows are shown.
  std::vector<XWindow> shown_windows(std::size_t count) const {
    std::vector<XWindow> shown;
    test::wait_until([&] {
      shown.clear();
      for (const XWindow& window : windows())
        if (window.viewable) shown.push_back(window);
      return shown.size() >= count;
    });
    return shown;
  }

  void write_state(const std::string& json) const {
    std::ofstream(work_.path() / "config" / "state.json") << json;
  }

  // Instance folders left in the runtime root.
  std::size_t instances() const {
    std::size_t count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(work_.path() / "runtime" / "vemi", error)) {
      if (entry.is_directory()) ++count;
    }
    return count;
  }

  test::VirtualDisplay display_;
  test::TempTree work_;
};

// User and system clock ticks the process has used so far.
long ticks_used(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::vector<std::string> values{std::istream_iterator<std::string>(fields), {}};
  // Fields 14 and 15 of the file; the text after ")" starts at field 3.
  return std::stol(values.at(11)) + std::stol(values.at(12));
}

TEST_F(HostApp, WindowOpensWithTheProjectInItsTitleAndIsPainted) {
  const fs::path project = work_.mkdir("api-server");
  auto vemi = start({project.string()});
  const auto shown = shown_windows(1);
  ASSERT_EQ(shown.size(), 1u) << vemi->err();
  EXPECT_EQ(shown[0].title, "api-server \u2014 vemi");
  // The first window of the process without saved geometry.
  EXPECT_EQ(shown[0].width, 1280);
  EXPECT_EQ(shown[0].height, 800);

  if (const auto import = test::find_program("import")) {
    const fs::path shots = fs::path(VEMI_EXE).parent_path() / "screenshots";
    fs::create_directories(shots);
    const fs::path png = shots / "host_window.png";
    fs::remove(png);
    x_output({import->string(), "-window", shown[0].id, png.string()});
    EXPECT_TRUE(fs::exists(png));
  }
}

TEST_F(HostApp, WindowWithoutAProjectIsTitledVemi) {
  auto vemi = start({});
  const auto shown = shown_windows(1);
  ASSERT_EQ(shown.size(), 1u) << vemi->err();
  EXPECT_EQ(shown[0].title, "vemi");
}

TEST_F(HostApp, ReopensTheOpenProjectsSkippingADeletedOne) {
  const fs::path first = work_.mkdir("first");
  const fs::path second = work_.mkdir("second");
  const fs::path gone = work_.path() / "gone";
  // The first has a saved geometry below the minimum size; the second has
  // none and cascades from the first.
  write_state(
      R"({"openProjects": [")" + first.string() + R"(", ")" + gone.string() + R"(", ")" +
      second.string() + R"("], "recentProjects": [{"path": ")" + first.string() +
      R"(", "window": {"x": 100, "y": 50, "width": 500, "height": 300, "maximized": false}}]})");
  auto vemi = start({});
  const auto shown = shown_windows(2);
  ASSERT_EQ(shown.size(), 2u) << vemi->err();
  std::map<std::string, XWindow> by_title;
  for (const XWindow& window : shown)
    by_title[window.title] = window;
  ASSERT_TRUE(by_title.contains("first \u2014 vemi"));
  ASSERT_TRUE(by_title.contains("second \u2014 vemi"));
  const XWindow& a = by_title["first \u2014 vemi"];
  EXPECT_EQ(a.width, 640);
  EXPECT_EQ(a.height, 400);
  EXPECT_EQ(a.x, 100);
  EXPECT_EQ(a.y, 50);
  const XWindow& b = by_title["second \u2014 vemi"];
  EXPECT_EQ(b.width, 1280);
  EXPECT_EQ(b.height, 800);
  EXPECT_EQ(b.x, 128);
  EXPECT_EQ(b.y, 78);
  EXPECT_NE(vemi->err().find(
                "INFO vemi::host: project to reopen no longer exists path=" + gone.string() + "\n"),
            std::string::npos)
      << vemi->err();
}

TEST_F(HostApp, AWindowRecordsItsProjectAtExitAndTheNextStartReopensIt) {
  const fs::path project = work_.mkdir("notes");
  {
    auto vemi = start({project.string()});
    ASSERT_EQ(shown_windows(1).size(), 1u) << vemi->err();
    vemi->signal(SIGTERM);
    ASSERT_EQ(vemi->wait(), 0) << vemi->err();
  }
  const core::config::AppState state =
      core::config::ConfigStore(work_.path() / "config").load_state();
  const std::string folder = fs::canonical(project).string();
  EXPECT_EQ(state.open_projects, std::vector<std::string>{folder});
  // The window's last geometry is kept with its project.
  const auto recent =
      std::find_if(state.recent_projects.begin(), state.recent_projects.end(),
                   [&](const core::config::RecentProject& entry) { return entry.path == folder; });
  ASSERT_NE(recent, state.recent_projects.end());
  ASSERT_TRUE(recent->window);
  EXPECT_EQ(recent->window->width, 1280.0f);
  EXPECT_EQ(recent->window->height, 800.0f);

  auto again = start({});
  const auto shown = shown_windows(1);
  ASSERT_EQ(shown.size(), 1u) << again->err();
  EXPECT_EQ(shown[0].title, "notes \u2014 vemi");
}

TEST_F(HostApp, OneTerminationSignalQuitsThroughTheLoop) {
  auto vemi = start({});
  ASSERT_EQ(shown_windows(1).size(), 1u) << vemi->err();
  EXPECT_EQ(instances(), 1u);
  vemi->signal(SIGTERM);
  ASSERT_EQ(vemi->wait(), 0) << vemi->err();
  const std::string log = vemi->err();
  std::size_t at = 0;
  for (const std::string record :
       {"INFO vemi::lifecycle: termination signal: quitting signal=15",
        "INFO vemi::host: quitting on a signal signal=15", "INFO vemi::host: shutting down",
        "INFO vemi::lifecycle: runtime directory removed leftover=0 failures=0 elapsed_us="}) {
    at = log.find(record, at);
    ASSERT_NE(at, std::string::npos) << record << "\n" << log;
  }
  EXPECT_EQ(instances(), 0u);
}

TEST_F(HostApp, ASecondSignalEndsAtOnceWithItsNumber) {
  auto vemi = start({});
  ASSERT_EQ(shown_windows(1).size(), 1u) << vemi->err();
  // Stopped, the process collects both signals and handles both when it goes
  // on. Which one its threads take first is the kernel's choice: the second
  // one handled gives the status, 128 plus its number.
  vemi->signal(SIGSTOP);
  vemi->signal(SIGHUP);
  vemi->signal(SIGINT);
  vemi->signal(SIGCONT);
  const std::optional<int> ended = vemi->wait();
  ASSERT_TRUE(ended.has_value()) << vemi->err();
  const int status = *ended;
  ASSERT_TRUE(status == 128 + SIGHUP || status == 128 + SIGINT) << status << "\n" << vemi->err();
  const int second = status - 128;
  const int first = second == SIGHUP ? SIGINT : SIGHUP;
  const std::string log = vemi->err();
  const std::size_t quitting =
      log.find(fmt::format("INFO vemi::lifecycle: termination signal: quitting signal={}", first));
  const std::size_t ending = log.find(
      fmt::format("WARN vemi::lifecycle: second termination signal: ending now signal={}", second));
  ASSERT_NE(quitting, std::string::npos) << log;
  ASSERT_NE(ending, std::string::npos) << log;
  EXPECT_LT(quitting, ending);
  // The runtime directory is removed on this path too.
  EXPECT_EQ(instances(), 0u);
}

TEST_F(HostApp, AnIdleWindowUsesNoProcessorTime) {
  auto vemi = start({});
  ASSERT_EQ(shown_windows(1).size(), 1u) << vemi->err();
  // Let the start-up threads (runtime recovery, fonts) finish.
  std::this_thread::sleep_for(seconds(1));
  const long before = ticks_used(vemi->pid());
  std::this_thread::sleep_for(seconds(3));
  const long after = ticks_used(vemi->pid());
  // A polling loop would use tens of ticks in three seconds.
  EXPECT_LE(after - before, 2) << "ticks used while idle";
}

}  // namespace
}  // namespace vem::native
