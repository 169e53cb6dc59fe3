#include "workbench/app/window_id.h"

#include <fmt/format.h>

namespace vem::workbench::app {

std::string debug_text(WindowId id) {
  return fmt::format("WindowId({})", id.value);
}

namespace {

std::string folder_text(const std::optional<std::filesystem::path>& folder) {
  if (!folder) return "None";
  return fmt::format("Some(\"{}\")", folder->string());
}

}  // namespace

std::string debug_text(const AppRequest& request) {
  struct Visitor {
    std::string operator()(const request::NewWindow& r) const {
      return fmt::format("NewWindow({})", folder_text(r.folder));
    }
    std::string operator()(const request::Focus& r) const {
      return fmt::format("Focus({})", debug_text(r.window));
    }
    std::string operator()(const request::Close& r) const {
      return fmt::format("Close({})", debug_text(r.window));
    }
    std::string operator()(const request::NextWindow& r) const {
      return fmt::format("NextWindow({})", debug_text(r.window));
    }
    std::string operator()(const request::Quit&) const { return "Quit"; }
  };
  return std::visit(Visitor{}, request);
}

}  // namespace vem::workbench::app
