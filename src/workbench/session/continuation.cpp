#include "workbench/session/continuation.h"

namespace vem::workbench::session {

std::uint8_t case_number(const Continuation& next) {
  struct Visitor {
    std::uint8_t operator()(const next::CloseProject&) const { return 2; }
    std::uint8_t operator()(const next::SwitchProjectDiscarding&) const { return 3; }
    std::uint8_t operator()(const next::OpenProjectHere&) const { return 4; }
    std::uint8_t operator()(const next::CloseProjectWithAgents&) const { return 5; }
    std::uint8_t operator()(const next::SwitchProjectWithAgents&) const { return 6; }
    std::uint8_t operator()(const next::OpenFolderOrRepository&) const { return 7; }
    std::uint8_t operator()(const next::QuitWindow&) const { return 8; }
    std::uint8_t operator()(const next::QuitWithAgents&) const { return 9; }
    std::uint8_t operator()(const next::TrashEntries&) const { return 11; }
    std::uint8_t operator()(const next::ClearRunHistory&) const { return 17; }
    std::uint8_t operator()(const next::AuthorizeTests&) const { return 40; }
    std::uint8_t operator()(const next::CloseViews&) const { return 0; }
    std::uint8_t operator()(const next::TrustLanguageTools&) const { return 14; }
    std::uint8_t operator()(const next::ApplyEditPlan&) const { return 15; }
    std::uint8_t operator()(const next::Deferred& d) const { return d.number; }
  };
  return std::visit(Visitor{}, next);
}

}  // namespace vem::workbench::session
