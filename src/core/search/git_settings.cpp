#include "core/search/git_settings.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace vem::core::search {
namespace {

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool alpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool alnum(char c) {
  return alpha(c) || (c >= '0' && c <= '9');
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A cursor over config text that sees "\r\n" as "\n" and the end as a
// final "\n", as git's reader does.
class ConfigCursor {
 public:
  explicit ConfigCursor(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_ >= text_.size(); }

  char peek() const {
    if (at_end()) return '\n';
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') return '\n';
    return text_[pos_];
  }

  char next() {
    const char c = peek();
    if (!at_end()) pos_ += (text_[pos_] == '\r' && c == '\n') ? 2 : 1;
    return c;
  }

  void skip_line() {
    while (!at_end() && next() != '\n') {
    }
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool blank(char c) {
  return c == ' ' || c == '\t';
}
bool space(char c) {
  return blank(c) || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The value after "=", up to the end of its line (or of its continued
// lines). None for an unknown escape or an unclosed quote.
std::optional<std::string> read_value(ConfigCursor& in) {
  std::string value;
  bool quoted = false;
  bool comment = false;
  std::size_t pending_spaces = 0;
  while (true) {
    char c = in.next();
    if (c == '\n') {
      if (quoted) return std::nullopt;
      return value;
    }
    if (comment) continue;
    if (space(c) && !quoted) {
      if (!value.empty()) ++pending_spaces;
      continue;
    }
    if (!quoted && (c == ';' || c == '#')) {
      comment = true;
      continue;
    }
    value.append(pending_spaces, ' ');
    pending_spaces = 0;
    if (c == '\\') {
      c = in.next();
      switch (c) {
        case '\n':
          continue;
        case 't':
          c = '\t';
          break;
        case 'b':
          c = '\b';
          break;
        case 'n':
          c = '\n';
          break;
        case '\\':
        case '"':
          break;
        default:
          return std::nullopt;
      }
      value.push_back(c);
      continue;
    }
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    value.push_back(c);
  }
}

// Reads a section header after its "["; gives the section's name, or an
// empty name for a subsection, which never equals a plain section. None
// when git would refuse the header.
std::optional<std::string> read_header(ConfigCursor& in) {
  std::string name;
  while (true) {
    const char c = in.next();
    if (c == ']') return name;
    if (blank(c)) break;
    if (!alnum(c) && c != '-' && c != '.') return std::nullopt;
    name.push_back(lower(c));
  }
  while (blank(in.peek()))
    in.next();
  if (in.next() != '"') return std::nullopt;
  while (true) {
    const char c = in.next();
    if (c == '\n') return std::nullopt;
    if (c == '"') break;
    if (c == '\\') in.next();
  }
  if (in.next() != ']') return std::nullopt;
  return std::string();
}

std::optional<std::string> read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool env_true(const std::optional<std::string>& value) {
  if (!value || value->empty()) return false;
  return !same_name(*value, "0") && !same_name(*value, "false") && !same_name(*value, "no") &&
         !same_name(*value, "off");
}

std::optional<std::string> non_empty(const std::optional<std::string>& value) {
  if (value && !value->empty()) return value;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> git_config_value(std::string_view text, std::string_view section,
                                            std::string_view key) {
  ConfigCursor in(text);
  std::optional<std::string> found;
  bool in_section = false;
  while (!in.at_end()) {
    const char c = in.peek();
    if (space(c)) {
      in.next();
      continue;
    }
    if (c == '#' || c == ';') {
      in.skip_line();
      continue;
    }
    if (c == '[') {
      in.next();
      const auto header = read_header(in);
      if (!header) return found;
      in_section = !header->empty() && same_name(*header, section);
      continue;
    }
    if (!alpha(c)) return found;
    std::string name;
    while (alnum(in.peek()) || in.peek() == '-')
      name.push_back(in.next());
    while (blank(in.peek()))
      in.next();
    const char after = in.next();
    if (after == '\n') continue;  // a flag without a value
    if (after != '=') return found;
    auto value = read_value(in);
    if (!value) return found;
    if (in_section && same_name(name, key)) found = std::move(*value);
  }
  return found;
}

std::optional<std::filesystem::path> global_excludes_file(const EnvLookup& env) {
  const auto home = non_empty(env("HOME"));
  std::optional<std::filesystem::path> xdg;
  if (auto dir = non_empty(env("XDG_CONFIG_HOME"))) {
    xdg = *dir;
  } else if (home) {
    xdg = std::filesystem::path(*home) / ".config";
  }

  std::vector<std::filesystem::path> files;
  if (!env_true(env("GIT_CONFIG_NOSYSTEM"))) {
    files.emplace_back(non_empty(env("GIT_CONFIG_SYSTEM")).value_or("/etc/gitconfig"));
  }
  if (auto global = non_empty(env("GIT_CONFIG_GLOBAL"))) {
    files.emplace_back(*global);
  } else {
    if (xdg) files.push_back(*xdg / "git" / "config");
    if (home) files.push_back(std::filesystem::path(*home) / ".gitconfig");
  }

  std::optional<std::string> setting;
  for (const auto& file : files) {
    const auto text = read_file(file);
    if (!text) continue;
    if (auto value = git_config_value(*text, "core", "excludesFile")) setting = std::move(value);
  }

  if (!setting) {
    if (!xdg) return std::nullopt;
    return *xdg / "git" / "ignore";
  }
  if (setting->empty()) return std::nullopt;
  if (*setting == "~" || setting->starts_with("~/")) {
    if (!home) return std::nullopt;
    return std::filesystem::path(*home + setting->substr(1));
  }
  return std::filesystem::path(*setting);
}

}  // namespace vem::core::search
