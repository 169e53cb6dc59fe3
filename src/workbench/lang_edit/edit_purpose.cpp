#include "workbench/lang_edit/edit_purpose.h"

#include <fmt/format.h>

namespace vem::workbench::lang_edit {

std::string EditPurpose::failed(std::string_view reason) const {
  struct Sentence {
    std::string_view reason;
    std::string operator()(const purpose::Rename&) const {
      return fmt::format("Nothing was renamed: {}", reason);
    }
    std::string operator()(const purpose::Action& action) const {
      return fmt::format("{} was not applied: {}", action.title, reason);
    }
    std::string operator()(const purpose::ApplyEdit&) const {
      return fmt::format("An edit was not applied: {}", reason);
    }
    std::string operator()(const purpose::Suggestion&) const {
      return fmt::format("The suggestion was not applied: {}", reason);
    }
  };
  return std::visit(Sentence{reason}, kind);
}

std::string opened_unsaved(std::size_t opened) {
  return fmt::format("{} of them {} opened with the change unsaved.", opened,
                     opened == 1 ? "was" : "were");
}

}  // namespace vem::workbench::lang_edit
