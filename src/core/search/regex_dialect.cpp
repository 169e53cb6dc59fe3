#include "core/search/regex_dialect.h"

namespace vem::core::search {
namespace {

// Letters, marks, decimal digits, connector punctuation and the two joiners.
constexpr std::string_view kWordItems = R"(\p{L}\p{M}\p{Nd}\p{Pc}\x{200C}\x{200D})";
// The White_Space property, which RE2 has no name for.
constexpr std::string_view kSpaceItems =
    R"(\t\n\x{0B}\f\r \x{85}\x{A0}\x{1680}\x{2000}-\x{200A}\x{2028}\x{2029}\x{202F}\x{205F}\x{3000})";

bool is_name_start(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

class Translator {
 public:
  explicit Translator(std::string_view pattern) : in_(pattern) {}

  TranslatedRegex run() {
    while (at_ < in_.size()) {
      const char c = in_[at_];
      if (c == '\\') {
        escape();
      } else if (in_class_) {
        class_char();
      } else if (c == '[') {
        open_class();
      } else if (c == '$') {
        both("$", R"((?:\r?$))");
        ++at_;
      } else if (in_.substr(at_).starts_with("(?<") && at_ + 3 < in_.size() &&
                 is_name_start(in_[at_ + 3])) {
        both("(?P<");
        at_ += 3;
      } else {
        both(in_.substr(at_, 1));
        ++at_;
      }
    }
    return std::move(out_);
  }

 private:
  void both(std::string_view text) { both(text, text); }
  void both(std::string_view line, std::string_view scan) {
    out_.line += line;
    out_.scan += scan;
  }

  void escape() {
    if (at_ + 1 >= in_.size()) {
      both(in_.substr(at_));
      at_ = in_.size();
      return;
    }
    const char c = in_[at_ + 1];
    std::string text;
    switch (c) {
      case 'w':
        text = in_class_ ? std::string(kWordItems) : "[" + std::string(kWordItems) + "]";
        break;
      case 'W':
        if (!in_class_) text = "[^" + std::string(kWordItems) + "]";
        break;
      case 'd':
        text = R"(\p{Nd})";
        break;
      case 'D':
        text = R"(\P{Nd})";
        break;
      case 's':
        text = in_class_ ? std::string(kSpaceItems) : "[" + std::string(kSpaceItems) + "]";
        break;
      case 'S':
        if (!in_class_) text = "[^" + std::string(kSpaceItems) + "]";
        break;
      default:
        break;
    }
    if (text.empty()) text = in_.substr(at_, 2);
    both(text);
    at_ += 2;
    class_start_ = false;
  }

  void open_class() {
    in_class_ = true;
    both("[");
    ++at_;
    if (at_ < in_.size() && in_[at_] == '^') {
      both("^");
      ++at_;
    }
    // A "]" right at the start is a member, not the end.
    class_start_ = true;
  }

  void class_char() {
    const char c = in_[at_];
    if (c == '[' && in_.substr(at_).starts_with("[:")) {
      const std::size_t close = in_.find(":]", at_ + 2);
      if (close != std::string_view::npos) {
        both(in_.substr(at_, close + 2 - at_));
        at_ = close + 2;
        class_start_ = false;
        return;
      }
    }
    if (c == ']' && !class_start_) in_class_ = false;
    both(in_.substr(at_, 1));
    ++at_;
    class_start_ = false;
  }

  std::string_view in_;
  std::size_t at_ = 0;
  bool in_class_ = false;
  bool class_start_ = false;
  TranslatedRegex out_;
};

}  // namespace

TranslatedRegex translate_regex(std::string_view pattern) {
  return Translator(pattern).run();
}

}  // namespace vem::core::search
