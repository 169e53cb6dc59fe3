#pragma once

// What a tab of an editor group shows. The three path kinds carry a
// project-relative path with "/" separators; the view kinds carry nothing,
// since each exists at most once in a window.

#include <cstdint>
#include <string>

namespace vem::workbench::groups {

struct TabKind {
  // The order is the stored discriminant, 0 to 5.
  enum class Type : std::uint8_t { Document, Large, Image, Git, GitHub, Tasks };

  Type type = Type::Document;
  std::string path;  // empty for the view kinds

  static TabKind document(std::string path) { return {Type::Document, std::move(path)}; }
  static TabKind large(std::string path) { return {Type::Large, std::move(path)}; }
  static TabKind image(std::string path) { return {Type::Image, std::move(path)}; }
  static TabKind git() { return {Type::Git, {}}; }
  static TabKind github() { return {Type::GitHub, {}}; }
  static TabKind tasks() { return {Type::Tasks, {}}; }

  bool has_path() const {
    return type == Type::Document || type == Type::Large || type == Type::Image;
  }

  // The same kind and, for the path kinds, byte-equal paths.
  friend bool operator==(const TabKind& a, const TabKind& b) {
    return a.type == b.type && (!a.has_path() || a.path == b.path);
  }
};

}  // namespace vem::workbench::groups
