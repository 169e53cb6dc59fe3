#include "core/lsp/types/hover.h"

#include "core/lsp/types/json_access.h"
#include "core/unicode/utf8.h"

namespace vem::core::lsp::types {
namespace {

constexpr std::string_view kFence = "```";

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool is_blank(std::string_view text) {
  for (const char c : text) {
    if (!is_space(c)) return false;
  }
  return true;
}

std::string_view trim_end(std::string_view text) {
  while (!text.empty() && is_space(text.back()))
    text.remove_suffix(1);
  return text;
}

std::string_view trim_start(std::string_view text) {
  while (!text.empty() && is_space(text.front()))
    text.remove_prefix(1);
  return text;
}

bool is_ascii_punctuation(char c) {
  return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') ||
         (c >= '{' && c <= '~');
}

std::string fenced(const std::string& language, const std::string& value) {
  return std::string(kFence) + language + "\n" + value + "\n" + std::string(kFence);
}

// A marked-string object: a text "language" and a text "value".
std::optional<std::string> marked_string(const json::Value& value) {
  const auto* language = string_at(value, "language");
  const auto* text = string_at(value, "value");
  if (language == nullptr || text == nullptr) return std::nullopt;
  return fenced(*language, *text);
}

class PlainText {
 public:
  explicit PlainText(bool markdown) : markdown_(markdown) {}
  void code(std::string_view line) {
    out_ += trim_end(line);
    out_ += '\n';
  }
  void prose(std::string_view line) {
    if (markdown_) {
      out_ += trim_end(unmarked(line));
    } else {
      out_ += trim_end(line);
    }
    out_ += '\n';
  }
  const std::string& text() const { return out_; }

 private:
  bool markdown_;
  std::string out_;
};

// The byte offset in `label` where `units` UTF-16 code units have been counted.
std::size_t byte_of_utf16(std::string_view label, std::uint64_t units) {
  std::uint64_t count = 0;
  std::size_t at = 0;
  while (at < label.size() && count < units) {
    const auto decoded = unicode::decode_utf8(label, at);
    count += decoded.scalar > 0xFFFF ? 2 : 1;
    at += decoded.length;
  }
  return at;
}

std::string plain_documentation(const json::Value& owner) {
  const auto* documentation = member(owner, "documentation");
  if (documentation == nullptr) return {};
  json::Object wrapper;
  wrapper.add("contents", *documentation);
  return hover(json::Value(std::move(wrapper))).value_or(std::string());
}

std::optional<Signature> signature(const json::Value& element, const json::Value* top_active) {
  const auto* label = string_at(element, "label");
  if (label == nullptr) return std::nullopt;
  Signature out;
  out.label = *label;
  const json::Value* active = member(element, "activeParameter");
  if (active == nullptr) active = top_active;
  // A plain index, not an optional one: g++ 12 at -O3 thinks the optional's
  // value may be read uninitialized here.
  std::uint64_t index = 0;
  bool has_index = false;
  if (active != nullptr) {
    if (const auto number = active->if_uint64()) {
      index = *number;
      has_index = true;
    }
  }
  const auto* parameters = array_at(element, "parameters");
  if (has_index && parameters != nullptr && index < parameters->size()) {
    const auto& parameter = (*parameters)[static_cast<std::size_t>(index)];
    if (const auto* place = member(parameter, "label")) {
      if (const auto* offsets = place->if_array(); offsets != nullptr && offsets->size() >= 2) {
        const auto start = (*offsets)[0].if_uint64();
        const auto end = (*offsets)[1].if_uint64();
        if (start && end) {
          const auto from = byte_of_utf16(out.label, *start);
          const auto to = byte_of_utf16(out.label, *end);
          if (from < to) out.active_parameter = std::pair{from, to};
        }
      } else if (const auto* text = place->if_string(); text != nullptr && !text->empty()) {
        const auto at = out.label.find(*text);
        if (at != std::string::npos) out.active_parameter = std::pair{at, at + text->size()};
      }
    }
    out.parameter_documentation = plain_documentation(parameter);
  }
  out.signature_documentation = plain_documentation(element);
  out.documentation = out.parameter_documentation.empty() ? out.signature_documentation
                                                          : out.parameter_documentation;
  return out;
}

}  // namespace

std::string markup(const json::Value& value) {
  if (const auto* text = value.if_string()) return *text;
  if (const auto* array = value.if_array()) {
    std::string out;
    for (const auto& element : *array) {
      const auto part = markup(element);
      if (is_blank(part)) continue;
      if (!out.empty()) out += "\n\n";
      out += part;
    }
    return out;
  }
  if (const auto* text = string_at(value, "value")) return *text;
  return {};
}

std::string unmarked(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '*' && i + 1 < text.size() && text[i + 1] == '*') {
      ++i;
      continue;
    }
    if (c == '`') continue;
    if (c == '\\' && i + 1 < text.size() && is_ascii_punctuation(text[i + 1])) {
      out += text[++i];
      continue;
    }
    if (c == '[') {
      const auto close = text.find(']', i + 1);
      if (close != std::string_view::npos && close + 1 < text.size() && text[close + 1] == '(') {
        const auto paren = text.find(')', close + 2);
        if (paren != std::string_view::npos) {
          out += unmarked(text.substr(i + 1, close - i - 1));
          i = paren;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

std::optional<std::string> hover(const json::Value& result) {
  const auto* contents = member(result, "contents");
  if (contents == nullptr) return std::nullopt;
  const auto text = markup(*contents);
  const auto* kind = string_at(*contents, "kind");
  PlainText out(!(kind != nullptr && *kind == "plaintext"));
  bool in_code = false;
  std::size_t at = 0;
  while (at < text.size()) {
    auto end = text.find('\n', at);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    std::string_view line = std::string_view(text).substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto stripped = trim_start(line);
    if (stripped.starts_with(kFence)) {
      const auto rest = stripped.substr(kFence.size());
      if (in_code) {
        in_code = false;
        if (!is_blank(rest)) out.prose(rest);
      } else if (const auto close = rest.find(kFence); close != std::string_view::npos) {
        out.code(trim_end(rest.substr(0, close)));
        const auto after = rest.substr(close + kFence.size());
        if (!is_blank(after)) out.prose(after);
      } else {
        in_code = true;
      }
      continue;
    }
    if (!in_code) {
      out.prose(line);
    } else if (const auto close = line.find(kFence); close != std::string_view::npos) {
      out.code(line.substr(0, close));
      in_code = false;
      const auto after = line.substr(close + kFence.size());
      if (!is_blank(after)) out.prose(after);
    } else {
      out.code(line);
    }
  }
  auto whole = trim_end(trim_start(out.text()));
  if (whole.empty()) return std::nullopt;
  return std::string(whole);
}

std::optional<std::string> hover_markdown(const json::Value& result) {
  const auto* contents = member(result, "contents");
  if (contents == nullptr) return std::nullopt;
  std::string text;
  if (contents->if_object() != nullptr) {
    if (auto block = marked_string(*contents)) {
      text = std::move(*block);
    } else {
      text = markup(*contents);
    }
    if (const auto* kind = string_at(*contents, "kind"); kind != nullptr && *kind == "plaintext") {
      std::string escaped;
      for (const char c : text) {
        if (std::string_view("#*>[]\\_`|").find(c) != std::string_view::npos) escaped += '\\';
        escaped += c;
      }
      text = std::move(escaped);
    }
  } else if (const auto* array = contents->if_array()) {
    for (std::size_t i = 0; i < array->size(); ++i) {
      if (i > 0) text += "\n\n";
      auto block = marked_string((*array)[i]);
      text += block ? *block : markup((*array)[i]);
    }
  } else {
    text = markup(*contents);
  }
  if (is_blank(text)) return std::nullopt;
  return text;
}

SignatureHelp signatures(const json::Value& result) {
  SignatureHelp out;
  const auto* list = array_at(result, "signatures");
  if (list == nullptr) return out;
  const auto* top_active = member(result, "activeParameter");
  for (std::size_t i = 0; i < list->size() && i < kMaxSignatures; ++i) {
    if (auto one = signature((*list)[i], top_active)) out.signatures.push_back(std::move(*one));
  }
  if (const auto* active = member(result, "activeSignature")) {
    if (const auto index = active->if_uint64(); index && *index < out.signatures.size())
      out.active = static_cast<std::size_t>(*index);
  }
  return out;
}

}  // namespace vem::core::lsp::types
