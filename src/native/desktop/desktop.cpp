#include "native/desktop/desktop.h"

#include "native/desktop/clipboard.h"
#include "native/desktop/launcher.h"

namespace vem::native::desktop {

Desktop::~Desktop() {
  dialogs_->stop();
  helpers_.join_all();
}

void Desktop::pick_folder(PathAnswer answer) {
  desktop::pick_folder(std::move(answer), core::process::starter_of(helpers_), dialogs_);
}

void Desktop::read_clipboard(Answer<std::optional<std::string>> answer) {
  desktop::read_clipboard(std::move(answer));
}

core::Status Desktop::open_url(const std::string& url) {
  return desktop::open_url(url);
}

void Desktop::load_font_family(std::vector<std::string> names,
                               Answer<std::optional<FontFamilyData>> answer) {
  desktop::load_font_family(std::move(names), std::move(answer),
                            core::process::starter_of(helpers_));
}

void Desktop::load_fallback_font(Answer<std::optional<FontFace>> answer) {
  desktop::load_fallback_font(std::move(answer), core::process::starter_of(helpers_));
}

void Desktop::trash(std::filesystem::path path, Answer<TrashOutcome> answer) {
  trash_.trash(std::move(path), std::move(answer));
}

core::Status Desktop::reveal(const std::filesystem::path& path) {
  return desktop::reveal(path);
}

void Desktop::set_primary_selection(const std::string& text) {
  desktop::set_primary_selection(text);
}

void Desktop::read_primary_selection(Answer<std::optional<std::string>> answer) {
  desktop::read_primary_selection(std::move(answer));
}

void Desktop::pick_file(std::string title, PathAnswer answer) {
  desktop::pick_file(std::move(title), std::move(answer), core::process::starter_of(helpers_),
                     dialogs_);
}

void Desktop::pick_file_of_type(std::string title, std::string filter_name,
                                std::vector<std::string> extensions, PathAnswer answer) {
  desktop::pick_file_of_type(std::move(title), std::move(filter_name), std::move(extensions),
                             std::move(answer), core::process::starter_of(helpers_), dialogs_);
}

void Desktop::save_file(std::string title, std::string file_name, PathAnswer answer) {
  desktop::save_file(std::move(title), std::move(file_name), std::move(answer),
                     core::process::starter_of(helpers_), dialogs_);
}

}  // namespace vem::native::desktop
