#include "native/desktop/desktop_platform.h"

namespace vem::native::desktop {
namespace {

namespace session = workbench::session;

// The answer that sends the value on through the reply, unchanged.
template <class T>
Answer<T> answer_through(session::Reply<T> reply) {
  return [reply = std::move(reply)](T value) mutable { std::move(reply).send(std::move(value)); };
}

session::Outcome outcome_of(const core::Status& result) {
  if (result) return std::nullopt;
  return result.error().to_string();
}

session::FontFace face_of(FontFace face) {
  return session::FontFace{std::move(face.bytes), face.index};
}

std::optional<session::FontFace> face_of(std::optional<FontFace> face) {
  if (!face) return std::nullopt;
  return face_of(std::move(*face));
}

}  // namespace

void DesktopPlatform::pick_folder(session::PathReply reply) {
  desktop_.pick_folder(answer_through(std::move(reply)));
}

void DesktopPlatform::read_clipboard(session::TextReply reply) {
  desktop_.read_clipboard(answer_through(std::move(reply)));
}

session::Outcome DesktopPlatform::open_url(const std::string& url) {
  return outcome_of(desktop_.open_url(url));
}

void DesktopPlatform::load_font_family(
    std::vector<std::string> candidates,
    session::Reply<std::optional<session::FontFamilyData>> reply) {
  desktop_.load_font_family(
      std::move(candidates),
      [reply = std::move(reply)](std::optional<FontFamilyData> family) mutable {
        std::optional<session::FontFamilyData> data;
        if (family) {
          data = session::FontFamilyData{
              std::move(family->name), face_of(std::move(family->regular)),
              face_of(std::move(family->bold)), face_of(std::move(family->italic))};
        }
        std::move(reply).send(std::move(data));
      });
}

void DesktopPlatform::load_fallback_font(session::Reply<std::optional<session::FontFace>> reply) {
  desktop_.load_fallback_font([reply = std::move(reply)](std::optional<FontFace> face) mutable {
    std::move(reply).send(face_of(std::move(face)));
  });
}

void DesktopPlatform::trash(std::filesystem::path path, session::Reply<session::Outcome> reply) {
  desktop_.trash(std::move(path), [reply = std::move(reply)](TrashOutcome outcome) mutable {
    std::move(reply).send(outcome_of(outcome));
  });
}

session::Outcome DesktopPlatform::reveal(const std::filesystem::path& path) {
  return outcome_of(desktop_.reveal(path));
}

void DesktopPlatform::set_primary_selection(std::string text) {
  desktop_.set_primary_selection(text);
}

void DesktopPlatform::read_primary_selection(session::TextReply reply) {
  desktop_.read_primary_selection(answer_through(std::move(reply)));
}

void DesktopPlatform::pick_file(std::string title, session::PathReply reply) {
  desktop_.pick_file(std::move(title), answer_through(std::move(reply)));
}

void DesktopPlatform::pick_file_of_type(std::string title, std::string type_name,
                                        std::vector<std::string> extensions,
                                        session::PathReply reply) {
  desktop_.pick_file_of_type(std::move(title), std::move(type_name), std::move(extensions),
                             answer_through(std::move(reply)));
}

void DesktopPlatform::save_file(std::string title, std::string suggested_name,
                                session::PathReply reply) {
  desktop_.save_file(std::move(title), std::move(suggested_name), answer_through(std::move(reply)));
}

}  // namespace vem::native::desktop
