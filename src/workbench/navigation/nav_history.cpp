#include "workbench/navigation/nav_history.h"

#include <algorithm>

#include "core/fileops/project_paths.h"

namespace vem::workbench::navigation {
namespace {

bool within_a_line(std::uint32_t a, std::uint32_t b) {
  return (a > b ? a - b : b - a) <= 1;
}

}  // namespace

void NavHistory::record(Location location) {
  forward_.clear();
  if (!back_.empty() && back_.back().path == location.path &&
      within_a_line(back_.back().line, location.line)) {
    back_.pop_back();
  }
  back_.push_back(std::move(location));
  while (back_.size() > kMostBack)
    back_.pop_front();
}

std::optional<Location> NavHistory::back(const std::optional<Location>& current) {
  if (back_.empty()) return std::nullopt;
  if (!current) {
    Location taken = std::move(back_.back());
    back_.pop_back();
    return taken;
  }
  while (back_.size() > 1 && back_.back().path == current->path &&
         within_a_line(back_.back().line, current->line)) {
    back_.pop_back();
  }
  Location taken = std::move(back_.back());
  back_.pop_back();
  forward_.push_back(*current);
  return taken;
}

std::optional<Location> NavHistory::forward(const std::optional<Location>& current) {
  if (forward_.empty()) return std::nullopt;
  Location taken = std::move(forward_.back());
  forward_.pop_back();
  if (current) back_.push_back(*current);
  return taken;
}

void NavHistory::forget(std::string_view path) {
  const auto of_path = [&](const Location& location) { return location.path == path; };
  std::erase_if(back_, of_path);
  std::erase_if(forward_, of_path);
  if (last_edit_ && last_edit_->path == path) last_edit_.reset();
}

void NavHistory::rename(std::string_view old_path, std::string_view new_path) {
  const auto follow = [&](Location& location) {
    if (std::optional<std::string> moved =
            core::fileops::rebase(location.path, old_path, new_path)) {
      location.path = std::move(*moved);
    }
  };
  for (Location& location : back_)
    follow(location);
  for (Location& location : forward_)
    follow(location);
  if (last_edit_) follow(*last_edit_);
}

}  // namespace vem::workbench::navigation
