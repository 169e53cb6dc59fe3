#pragma once

// A desktop for windows without a host: it records what it was asked and
// keeps the replies so a test answers them when it wants (or drops them).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "workbench/session/platform.h"

namespace vem::test {

class FakePlatform final : public workbench::session::Platform {
 public:
  using PathReply = workbench::session::PathReply;
  using TextReply = workbench::session::TextReply;
  using Outcome = workbench::session::Outcome;
  template <typename T>
  using Reply = workbench::session::Reply<T>;

  void pick_folder(PathReply reply) override { folder_replies.push_back(std::move(reply)); }
  void read_clipboard(TextReply reply) override { clipboard_replies.push_back(std::move(reply)); }
  Outcome open_url(const std::string& url) override {
    opened_urls.push_back(url);
    return open_url_failure;
  }
  void load_font_family(std::vector<std::string> candidates,
                        Reply<std::optional<workbench::session::FontFamilyData>> reply) override {
    family_requests.push_back(std::move(candidates));
    family_replies.push_back(std::move(reply));
  }
  void load_fallback_font(Reply<std::optional<workbench::session::FontFace>> reply) override {
    fallback_replies.push_back(std::move(reply));
  }
  void trash(std::filesystem::path path, Reply<Outcome> reply) override {
    trashed.push_back(std::move(path));
    trash_replies.push_back(std::move(reply));
  }
  Outcome reveal(const std::filesystem::path& path) override {
    revealed.push_back(path);
    return std::nullopt;
  }
  void set_primary_selection(std::string text) override { primary = std::move(text); }
  void read_primary_selection(TextReply reply) override {
    primary_replies.push_back(std::move(reply));
  }
  void pick_file(std::string title, PathReply reply) override {
    titles.push_back(std::move(title));
    file_replies.push_back(std::move(reply));
  }
  void pick_file_of_type(std::string title, std::string, std::vector<std::string>,
                         PathReply reply) override {
    titles.push_back(std::move(title));
    file_replies.push_back(std::move(reply));
  }
  void save_file(std::string title, std::string, PathReply reply) override {
    titles.push_back(std::move(title));
    file_replies.push_back(std::move(reply));
  }

  std::vector<PathReply> folder_replies;
  std::vector<TextReply> clipboard_replies;
  std::vector<TextReply> primary_replies;
  std::vector<PathReply> file_replies;
  std::vector<Reply<std::optional<workbench::session::FontFamilyData>>> family_replies;
  std::vector<std::vector<std::string>> family_requests;
  std::vector<Reply<std::optional<workbench::session::FontFace>>> fallback_replies;
  std::vector<Reply<Outcome>> trash_replies;
  std::vector<std::filesystem::path> trashed;
  std::vector<std::filesystem::path> revealed;
  std::vector<std::string> opened_urls;
  std::vector<std::string> titles;
  std::optional<std::string> primary;
  Outcome open_url_failure;
};

}  // namespace vem::test
