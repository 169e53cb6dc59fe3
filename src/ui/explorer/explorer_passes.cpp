// The explorer view's work outside drawing: before the pass the model's rows
// are brought up to date and a finished reveal is taken; after it the
// recorded changes of the model are applied in order.

#include <chrono>

#include "ui/explorer/explorer_view.h"
#include "ui/widgets/widgets.h"
#include "workbench/explorer/pointer.h"
#include "workbench/explorer/targets.h"

namespace vem::ui::explorer {
namespace {

namespace wx = workbench::explorer;

constexpr auto kFilterRecheckDelay = std::chrono::milliseconds(500);

}  // namespace

void ExplorerView::before_pass(Workbench& workbench) {
  wx::Explorer* model = workbench.explorer();
  if (model == nullptr) return;
  (void)model->visible_rows();
  if (std::optional<std::size_t> row = model->take_reveal()) scroll_to = row;
}

void ExplorerView::after_pass(Workbench& workbench, Instant now) {
  std::vector<Request> pending = std::exchange(requests, {});
  for (Request& next : pending) {
    wx::Explorer* model = workbench.explorer();
    std::visit(
        [&](auto& r) {
          using T = std::decay_t<decltype(r)>;
          if constexpr (std::is_same_v<T, request::TakeFilterFocus>) {
            (void)workbench.take_filter_focus_request();
          } else if constexpr (std::is_same_v<T, request::Filter>) {
            workbench.set_explorer_filter(r.text, now);
            const wx::Explorer* after = workbench.explorer();
            if (after != nullptr && after->filter && after->filter->partial) {
              filter_recheck_at = now + kFilterRecheckDelay;
              widgets::request_repaint(0.5f);
            } else {
              filter_recheck_at.reset();
            }
          } else if constexpr (std::is_same_v<T, request::Drop>) {
            workbench.transfer(std::move(r.transfer), now);
          } else if constexpr (std::is_same_v<T, request::RunMenu>) {
            run_menu_action(workbench, r, now);
          } else if constexpr (std::is_same_v<T, request::ClearCut>) {
            if (workbench.file_clipboard() && workbench.file_clipboard()->cut) {
              workbench.file_clipboard().reset();
            }
          } else {
            if (model == nullptr) return;
            if constexpr (std::is_same_v<T, request::Key>) {
              auto [effect, row] = model->key_with(r.key, r.page, r.extend);
              if (row) scroll_to = row;
              workbench.explorer_effect(std::move(effect));
            } else if constexpr (std::is_same_v<T, request::TypeAhead>) {
              for (char32_t c : r.text) {
                if (std::optional<std::size_t> row = model->type_ahead_key(c, r.at)) {
                  scroll_to = row;
                }
              }
            } else if constexpr (std::is_same_v<T, request::Click>) {
              workbench.explorer_effect(wx::click_row(*model, r.path, r.folder, r.ctrl, r.shift));
            } else if constexpr (std::is_same_v<T, request::DoubleClick>) {
              workbench.explorer_effect(wx::double_click_row(*model, r.path));
            } else if constexpr (std::is_same_v<T, request::MenuOpened>) {
              wx::context_menu_select(*model, r.path);
              menu_target = r.path;
              menu_target_folder = r.folder;
              menu_files = 0;
              menu_folders = 0;
              for (const wx::FilterMatch& target : workbench.explorer_targets()) {
                ++(target.is_folder ? menu_folders : menu_files);
              }
              menu_request_pending_ = false;
              widgets::request_repaint(0.0f);
            } else if constexpr (std::is_same_v<T, request::StartDrag>) {
              std::vector<std::string> paths = wx::drag_start(*model, r.path);
              if (!paths.empty()) {
                drag = Drag{std::move(paths), std::nullopt, {}, false};
                take_focus_ = true;
              }
            } else if constexpr (std::is_same_v<T, request::Expand>) {
              workbench.explorer_effect(model->set_expanded(r.folder, true));
            }
          }
        },
        next);
  }
}

void ExplorerView::run_menu_action(Workbench& workbench, const request::RunMenu& run, Instant now) {
  switch (run.action) {
    case MenuAction::Open: {
      for (const wx::FilterMatch& target : workbench.explorer_targets()) {
        if (!target.is_folder && target.path != run.path) workbench.open_file(target.path);
      }
      if (wx::Explorer* model = workbench.explorer()) {
        workbench.explorer_effect(model->activate(run.path));
      }
      return;
    }
    case MenuAction::OpenInFileManager:
      reveals.push_back(run.path);
      return;
    case MenuAction::FindInDirectory:
    case MenuAction::ReplaceInDirectory:
      workbench.search().find_in_directory(run.folder, run.action == MenuAction::ReplaceInDirectory,
                                           now);
      widgets::request_repaint(0.0f);
      return;
    // Their items are disabled until the terminals, the git pages and the
    // Claude Code connection are part of the window.
    case MenuAction::SendToClaude:
    case MenuAction::CompareWithHead:
    case MenuAction::ShowHistory:
    case MenuAction::OpenInTerminal:
      return;
  }
}

}  // namespace vem::ui::explorer
