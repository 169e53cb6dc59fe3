#include "native/support/window_shot.h"

#include <cstdio>
#include <cstdlib>

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include "native/support/background_program.h"
#include "native/support/run_program.h"
#include "vemi_test_paths.h"

namespace vem::test {

namespace fs = std::filesystem;

void WindowShotTest::SetUp() {
  if (!display_.missing().empty()) GTEST_SKIP() << display_.missing();
  const std::optional<fs::path> import = find_program("import");
  if (!import) GTEST_SKIP() << "import (ImageMagick) is not installed";
  place_ = {display_.name(), *import, fs::path(VEMI_EXE).parent_path() / "screenshots"};
  fs::create_directories(place_.folder);
}

bool WindowShotTest::drawn_in_child(const std::function<bool(const ShotPlace&)>& draw,
                                    const std::vector<std::string>& pictures) const {
  const pid_t child = ::fork();
  if (child < 0) {
    ADD_FAILURE() << "cannot start the drawing's child process";
    return false;
  }
  if (child == 0) ::_exit(draw(place_) ? 0 : 1);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    ADD_FAILURE() << "the drawing's child process did not end normally";
    return false;
  }
  bool drawn = WEXITSTATUS(status) == 0;
  for (const std::string& picture : pictures) {
    if (fs::exists(place_.folder / picture)) continue;
    ADD_FAILURE() << "no picture " << picture;
    drawn = false;
  }
  return drawn;
}

void DrawingClient::whole_window(const std::function<void(const ImRect&)>& view) const {
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(size);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::Begin(name_.c_str(), nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
  view(ImRect(ImVec2(0, 0), size));
  ImGui::End();
  ImGui::PopStyleVar();
}

bool shot_failed(const std::string& what, const std::string& why) {
  std::fprintf(stderr, "%s shot: %s\n", what.c_str(), why.c_str());
  return false;
}

bool start_shot_video(const std::string& what, const std::string& display) {
  ::setenv("DISPLAY", display.c_str(), 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return shot_failed(what, SDL_GetError());
  return true;
}

bool ShotWindow::open(int width, int height) {
  native::gl::WindowAttributes attributes;
  attributes.title = what_;
  attributes.width = width;
  attributes.height = height;
  auto created = native::gl::create_window(gl_display_, attributes);
  if (!created) return shot_failed(what_, created.error());
  auto host = native::window::HostWindow::create(created->window, std::move(created->gl));
  if (!host) return shot_failed(what_, host.error());
  host_ = std::move(*host);
  return true;
}

void ShotWindow::use_editor_font() {
  const char* mono = "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf";
  if (!fs::exists(mono)) return;
  if (ImFont* font = ImGui::GetIO().Fonts->AddFontFromFileTTF(mono, 15.0f)) {
    ImGui::GetIO().FontDefault = font;
  }
}

void ShotWindow::show(std::unique_ptr<native::host::WindowClient> client) {
  host_->client = std::move(client);
}

bool ShotWindow::shoot(const std::string& name, int passes) {
  for (int i = 0; i < passes; ++i) {
    host_->pass(false);
    SDL_PumpEvents();
  }
  const fs::path png = place_.folder / name;
  fs::remove(png);
  run_program(place_.import, {"-window", "root", png.string()}, {{"DISPLAY", place_.display}});
  return fs::exists(png);
}

}  // namespace vem::test
