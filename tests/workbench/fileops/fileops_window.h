#pragma once

// A window on a temporary project with real files whose workers run every
// job at once, a desktop whose trash moves entries into a folder of the test
// (or refuses the paths it is told to), and helpers that let the file
// operations run to their end.

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "workbench/fileops/collision_prompt.h"
#include "workbench/forms/submit_form.h"
#include "workbench/session/document_io_fixture.h"
#include "workbench/support/fake_platform.h"

namespace vem::workbench::session::testing {

struct FileOpsWindow : DocumentIoTest {
  test::FakePlatform platform;
  std::filesystem::path trash_can = tree.mkdir("trash-can");
  std::set<std::string> trash_refuses;  // file names the trash refuses
  int trashed_count = 0;

  bool exists(const std::string& path) const { return std::filesystem::exists(project / path); }
  std::filesystem::path mkdir(const std::string& path) { return tree.mkdir("project/" + path); }

  // Answers every trash request: the entry moves into the test's trash can.
  void answer_trash() {
    while (!platform.trash_replies.empty()) {
      std::filesystem::path path = platform.trashed.front();
      auto reply = std::move(platform.trash_replies.front());
      platform.trashed.erase(platform.trashed.begin());
      platform.trash_replies.erase(platform.trash_replies.begin());
      if (trash_refuses.contains(path.filename().string())) {
        std::move(reply).send(std::string("the trash is full"));
        continue;
      }
      std::filesystem::rename(
          path, trash_can / (std::to_string(++trashed_count) + "-" + path.filename().string()));
      std::move(reply).send(std::nullopt);
    }
  }

  // Lets messages, desktop requests and trash answers go round until quiet.
  void settle() {
    for (int round = 0; round < 20; ++round) {
      pump();
      window->run_platform_requests(platform);
      if (platform.trash_replies.empty()) {
        pump();
        if (platform.trash_replies.empty()) return;
      }
      answer_trash();
    }
  }

  void copy(std::vector<std::string> sources, std::string folder,
            explorer::TransferOrigin origin = explorer::TransferOrigin::Paste) {
    window->transfer({std::move(sources), std::move(folder), explorer::TransferKind::Copy, origin},
                     now);
    settle();
  }
  void move(std::vector<std::string> sources, std::string folder,
            explorer::TransferOrigin origin = explorer::TransferOrigin::Paste) {
    window->transfer({std::move(sources), std::move(folder), explorer::TransferKind::Move, origin},
                     now);
    settle();
  }
  void answer(fileops::CollisionAnswer answer, bool to_others = false) {
    window->answer_collision(static_cast<std::uint8_t>(answer), to_others, now);
    settle();
  }
  const std::optional<fileops::CollisionPrompt>& prompt() const {
    return window->file_ops().prompt;
  }

  forms::FormServices services() {
    forms::FormServices services;
    services.files = window->file_forms();
    return services;
  }
  void submit() {
    forms::submit_form(*window, services(), now);
    settle();
  }
  void new_entry(std::string folder, std::string name, bool is_folder) {
    forms::NewEntry form;
    form.folder = std::move(folder);
    form.name = std::move(name);
    form.is_folder = is_folder;
    window->form().open(std::move(form));
    submit();
  }
  void rename(std::string path, std::string name) {
    forms::RenameEntry form;
    form.path = std::move(path);
    form.name = std::move(name);
    window->form().open(std::move(form));
    submit();
  }
  void undo() {
    window->undo_file_op(now);
    settle();
  }
  std::string last_toast() const {
    const std::vector<std::string> all = toasts();
    return all.empty() ? std::string() : all.back();
  }
  std::vector<std::string> tab_paths() const {
    std::vector<std::string> paths;
    for (const auto& [group, tab] : window->documents().groups().tabs())
      paths.push_back(tab.kind.path);
    return paths;
  }
};

}  // namespace vem::workbench::session::testing
