#include "core/lsp/glob.h"

namespace vem::core::lsp {
namespace {

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view without_leading_slash(std::string_view text) {
  if (!text.empty() && text.front() == '/') text.remove_prefix(1);
  return text;
}

// Every pattern the braces of `pattern` stand for. Backslash escapes and
// character classes are kept for the compiled glob; braces inside a class are
// plain characters. Gives false for unbalanced braces or too many results.
bool expand(std::string_view pattern, std::vector<std::string>& out) {
  std::size_t open = std::string_view::npos;
  int depth = 0;
  bool in_class = false;
  std::vector<std::size_t> commas;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\') {
      ++i;
      continue;
    }
    if (in_class) {
      if (c == ']') in_class = false;
      continue;
    }
    if (c == '[') {
      in_class = true;
      // A "]" right after "[" or "[!" belongs to the class.
      if (i + 1 < pattern.size() && (pattern[i + 1] == '!' || pattern[i + 1] == '^')) ++i;
      if (i + 1 < pattern.size() && pattern[i + 1] == ']') ++i;
      continue;
    }
    if (c == '{') {
      if (depth++ == 0) open = i;
    } else if (c == ',' && depth == 1) {
      commas.push_back(i);
    } else if (c == '}') {
      if (depth == 0) continue;  // a lone closing brace is a plain character
      if (--depth == 0) {
        const auto head = pattern.substr(0, open);
        const auto tail = pattern.substr(i + 1);
        std::size_t from = open + 1;
        commas.push_back(i);
        for (const auto comma : commas) {
          const auto choice = pattern.substr(from, comma - from);
          from = comma + 1;
          if (choice.empty()) continue;  // matches nothing
          std::string joined(head);
          joined += choice;
          joined += tail;
          if (!expand(joined, out)) return false;
        }
        return true;
      }
    }
  }
  if (depth != 0) return false;
  if (out.size() >= LspGlob::kMaxAlternatives) return false;
  out.emplace_back(pattern);
  return true;
}

}  // namespace

std::optional<LspGlob> LspGlob::compile(std::string_view pattern, bool ignore_case) {
  std::vector<std::string> patterns;
  const std::string text = ignore_case ? ascii_lower(pattern) : std::string(pattern);
  if (!expand(text, patterns)) return std::nullopt;
  LspGlob glob;
  glob.pattern_ = std::string(pattern);
  glob.ignore_case_ = ignore_case;
  for (const auto& one : patterns) {
    auto compiled = search::Glob::compile(without_leading_slash(one));
    if (!compiled) return std::nullopt;
    glob.alternatives_.push_back(std::move(*compiled));
  }
  return glob;
}

bool LspGlob::matches(std::string_view path) const {
  std::string lowered;
  if (ignore_case_) {
    lowered = ascii_lower(path);
    path = lowered;
  }
  path = without_leading_slash(path);
  for (const auto& alternative : alternatives_) {
    if (alternative.matches(path)) return true;
  }
  return false;
}

}  // namespace vem::core::lsp
