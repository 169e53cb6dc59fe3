#include "core/lsp/uri.h"

#include <system_error>

#include "core/unicode/utf8.h"

namespace vem::core::lsp::uri {
namespace {

constexpr std::string_view kScheme = "file://";
constexpr std::string_view kLocalhost = "localhost/";

bool is_kept(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '/' || c == '_' || c == '~' || c == ':';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_ascii_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// True when `path` equals `root` or lies below it, both lexically normal.
bool is_within(const std::filesystem::path& path, const std::filesystem::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator of the root
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

}  // namespace

std::string from_path(const std::filesystem::path& path) {
  std::string text = unicode::to_valid_utf8(path.native());
  for (auto& c : text) {
    if (c == '\\') c = '/';
  }
  std::string out(kScheme);
  if (text.empty() || text.front() != '/') out += '/';
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (is_kept(c)) {
      out += byte;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::optional<std::filesystem::path> to_path(std::string_view text) {
  if (!text.starts_with(kScheme)) return std::nullopt;
  std::string_view rest = text.substr(kScheme.size());
  if (text.size() >= 17 && rest.starts_with(kLocalhost)) {
    rest.remove_prefix(kLocalhost.size());
  } else if (!rest.empty() && rest.front() == '/') {
    rest.remove_prefix(1);
  } else {
    return std::nullopt;
  }
  std::string decoded;
  decoded.reserve(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      decoded += rest[i];
      continue;
    }
    if (i + 2 >= rest.size()) return std::nullopt;
    const int high = hex_value(rest[i + 1]);
    const int low = hex_value(rest[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  if (!unicode::is_valid_utf8(decoded)) return std::nullopt;
  if (decoded.find('\0') != std::string::npos) return std::nullopt;
  if (decoded.size() >= 2 && is_ascii_letter(decoded[0]) && decoded[1] == ':') return std::nullopt;
  return std::filesystem::path("/" + decoded);
}

std::optional<std::filesystem::path> project_file(std::string_view text,
                                                  const std::filesystem::path& root) {
  auto path = to_path(text);
  if (!path) return std::nullopt;
  for (const auto& part : *path) {
    if (part == "..") return std::nullopt;
  }
  std::error_code error;
  const auto real_root = std::filesystem::weakly_canonical(root, error);
  if (error) return std::nullopt;
  const auto real_path = std::filesystem::weakly_canonical(*path, error);
  if (error) return std::nullopt;
  if (!is_within(real_path.lexically_normal(), real_root.lexically_normal())) return std::nullopt;
  return path;
}

}  // namespace vem::core::lsp::uri
