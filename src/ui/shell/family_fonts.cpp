#include "ui/shell/family_fonts.h"

namespace vem::ui::shell {
namespace {
thread_local const FamilyFonts* tl_families = nullptr;
}  // namespace

void set_current_families(const FamilyFonts* families) {
  tl_families = families;
}

ImFont* family_font(std::string_view family) {
  if (tl_families != nullptr) {
    if (auto found = tl_families->find(family); found != tl_families->end() && found->second)
      return found->second;
  }
  return ImGui::GetFont();
}

}  // namespace vem::ui::shell
