#include "core/lsp/uri.h"

#include <gtest/gtest.h>

#include "core/lsp/position_encoding.h"
#include "core/support/temp_tree.h"

namespace vem::core::lsp {
namespace {

TEST(Uri, FromPathEscapesEverythingButTheKeptCharacters) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/home/me/a b.rs", "file:///home/me/a%20b.rs"},
      {"/tmp/\xC3\xBC", "file:///tmp/%C3%BC"},
      {"/x/a#b.txt", "file:///x/a%23b.txt"},
      {"/x/100%", "file:///x/100%25"},
      {"src/main.rs", "file:///src/main.rs"},
      {"C:\\a\\b", "file:///C:/a/b"},
      {"", "file:///"},
      {"/a\xFF", "file:///a%EF%BF%BD"},
  };
  for (const auto& [path, uri] : cases)
    EXPECT_EQ(uri::from_path(path), uri) << path;
}

TEST(Uri, ToPathAcceptsOnlyLocalFileUris) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"file:///home/me/a%20b.rs", "/home/me/a b.rs"},
      {"file:///tmp/%c3%bc", "/tmp/\xC3\xBC"},
      {"file://localhost/etc/hosts", "/etc/hosts"},
      {"file:///", "/"},
      {"file://localhost/", "/"},
      {"file:///a?b", "/a?b"},
      {"file://", std::nullopt},
      {"file://server/share", std::nullopt},
      {"FILE:///x", std::nullopt},
      {"untitled:1", std::nullopt},
      {"file:///a%2", std::nullopt},
      {"file:///a%zz", std::nullopt},
      {"file:///a%00b", std::nullopt},
      {"file:///a%FF", std::nullopt},
      {"file:///C:/x", std::nullopt},
      {"file:///c%3A/x", std::nullopt},
  };
  for (const auto& [uri, path] : cases) {
    const auto got = uri::to_path(uri);
    EXPECT_EQ(got ? std::optional(got->native()) : std::nullopt, path) << uri;
  }
}

TEST(Uri, PathsComeBackUnchanged) {
  for (const std::string path : {"/a", "/p/a b/c#d?e%f", "/\xE2\x82\xAC/\xF0\x9F\x98\x80", "/xy:z"})
    EXPECT_EQ(uri::to_path(uri::from_path(path)), std::filesystem::path(path)) << path;
  EXPECT_FALSE(uri::to_path(uri::from_path("/c:x")));
}

TEST(Uri, ProjectFilesStayInsideTheProject) {
  test::TempTree tree;
  const auto root = tree.path() / "p";
  std::filesystem::create_directories(root / "src");
  std::filesystem::create_directories(tree.path() / "outside");
  std::filesystem::create_symlink(tree.path() / "outside", root / "link");
  const auto inside = uri::from_path(root / "src" / "a.rs");
  EXPECT_EQ(uri::project_file(inside, root), root / "src" / "a.rs");
  EXPECT_EQ(uri::project_file(uri::from_path(root / "new.rs"), root), root / "new.rs");
  for (const auto& refused :
       {uri::from_path(root) + "/src/../../outside/x", uri::from_path(tree.path() / "outside/x"),
        uri::from_path(root / "link" / "x"), std::string("file:///etc/passwd"),
        uri::from_path(root.string() + "2/x"), std::string("untitled:1")})
    EXPECT_FALSE(uri::project_file(refused, root)) << refused;
}

TEST(PositionEncoding, ColumnsCountTheNegotiatedUnit) {
  const std::string line =
      "a\xF0\x9F\x98\x80"
      "b";
  EXPECT_EQ(column(PositionEncoding::Utf8, line, 2), 5u);
  EXPECT_EQ(column(PositionEncoding::Utf16, line, 2), 3u);
  EXPECT_EQ(column(PositionEncoding::Utf32, line, 2), 2u);
  EXPECT_EQ(column(PositionEncoding::Utf8, line, 10), 6u);
  EXPECT_EQ(column(PositionEncoding::Utf16, line, 10), 4u);
  EXPECT_EQ(column(PositionEncoding::Utf32, line, 10), 3u);
  EXPECT_EQ(column(PositionEncoding::Utf16, line, 0), 0u);
  EXPECT_EQ(encoding_from_wire("utf-8"), PositionEncoding::Utf8);
  EXPECT_EQ(encoding_from_wire("UTF-8"), PositionEncoding::Utf16);
  EXPECT_EQ(debug_name(PositionEncoding::Utf32), "Utf32");
}

}  // namespace
}  // namespace vem::core::lsp
