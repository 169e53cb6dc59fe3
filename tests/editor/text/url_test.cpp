#include "editor/text/url.h"

#include <gtest/gtest.h>

namespace vem::editor::text {
namespace {

struct UrlCase {
  const char* line;
  std::size_t column;
  std::optional<std::string> address;
};

TEST(Url, FindsTheAddressUnderTheColumn) {
  const UrlCase cases[] = {
      {"see https://example.com/a.", 10, "https://example.com/a"},
      {"(see http://x.org/p)", 8, "http://x.org/p"},
      {"http://x.org/wiki/A_(b)", 3, "http://x.org/wiki/A_(b)"},
      {"[http://x.org/a]", 2, "http://x.org/a"},
      {"http:// nothing", 2, std::nullopt},
      {"HTTPS://EXAMPLE.COM", 3, std::nullopt},
      {"https://a.b c", 11, std::nullopt},  // just past the last char
      {"https://a.b c", 10, "https://a.b"},
      {"x https://a.b", 0, std::nullopt},
      {"httpx http://ok.io", 8, "http://ok.io"},
      {"\u00e9\u00e9 https://a.io/\u00e9", 3, "https://a.io/\u00e9"},
      {"<https://a.io>", 1, "https://a.io"},
      {"https://a.io?!", 4, "https://a.io"},
      {"http://.", 1, std::nullopt},
      {"http://a.io http://b.io", 14, "http://b.io"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.line << "\" at " << c.column);
    EXPECT_EQ(url_at(c.line, c.column), c.address);
  }
}

}  // namespace
}  // namespace vem::editor::text
