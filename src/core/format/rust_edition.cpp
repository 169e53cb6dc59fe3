#include "core/format/rust_edition.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "core/unicode/ascii.h"
#include "core/unicode/utf8.h"

namespace vem::core::format::rust_edition {
namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b) {
  return a.lexically_normal() == b.lexically_normal();
}

}  // namespace

EditionEntry edition_in(const std::filesystem::path& manifest, std::string_view section) {
  std::ifstream in(manifest, std::ios::binary);
  if (!in) return Missing{};
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || !unicode::is_valid_utf8(text)) return Missing{};
  bool inside = false;
  std::size_t at = 0;
  while (at <= text.size()) {
    auto end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const auto line = unicode::trim_ascii_space(std::string_view(text).substr(at, end - at));
    at = end + 1;
    if (line.empty()) continue;
    if (line.front() == '[') {
      inside = line == section;
      continue;
    }
    if (!inside) continue;
    std::string compact;
    for (const char c : line) {
      if (!is_space(c)) compact += c;
    }
    if (compact.starts_with("edition.workspace=true") ||
        compact.starts_with("edition={workspace=true"))
      return Inherited{};
    if (compact.starts_with("edition=")) {
      std::string digits;
      for (const char c : std::string_view(compact).substr(8)) {
        if (c >= '0' && c <= '9') digits += c;
        if (digits.size() == 4) break;
      }
      if (digits.size() == 4) return Given{digits};
    }
  }
  return Missing{};
}

std::string edition_for(const std::filesystem::path& folder, const std::filesystem::path& root) {
  bool inheriting = false;
  auto current = folder;
  while (true) {
    const auto manifest = current / "Cargo.toml";
    std::error_code error;
    if (std::filesystem::is_regular_file(manifest, error)) {
      if (!inheriting) {
        const auto package = edition_in(manifest, "[package]");
        if (const auto* given = std::get_if<Given>(&package)) return given->edition;
        if (std::holds_alternative<Inherited>(package)) inheriting = true;
      }
      const auto workspace = edition_in(manifest, "[workspace.package]");
      if (const auto* given = std::get_if<Given>(&workspace)) return given->edition;
    }
    if (same_folder(current, root) || !current.has_parent_path() ||
        current.parent_path() == current)
      return std::string(kDefaultEdition);
    current = current.parent_path();
  }
}

}  // namespace vem::core::format::rust_edition
