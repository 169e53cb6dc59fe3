#pragma once

// How well a project file matches the words typed into a file picker, which
// of its characters to highlight, and the shortlist of the best files. Pure
// functions of their inputs; `rank` may spread a large catalogue over a few
// threads of its own.
//
// Matching works on the lower-case form of the path (the key). Word starts
// (after " ", "-", ".", "/", "_", and camel-case humps of the path) steer
// both the scores and the fuzzy matcher.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/catalog.h"

namespace vem::workbench::picker::quick_open {

using core::search::catalog::CatalogData;
using core::search::catalog::FileRef;

// A score (higher is better) with the matched byte positions of the key,
// ascending and without duplicates.
struct Scored {
  std::int64_t total = 0;
  std::vector<std::size_t> positions;
};

// A fuzzy match: its cost (lower is better) and matched byte positions.
struct Fuzzy {
  std::int64_t cost = 0;
  std::vector<std::size_t> positions;
};

// One ranked file with the character positions to highlight in its name
// (counted from the name's start) and in its folders (counted from the
// path's start).
struct Ranked {
  std::string path;
  std::vector<std::size_t> name_marks;
  std::vector<std::size_t> dir_marks;
  friend bool operator==(const Ranked&, const Ranked&) = default;
};

// `words` are lower-cased with "/" separators; nothing when one word does
// not match.
std::optional<Scored> score(const FileRef& file, std::span<const std::string> words);

// `starts` holds one word-start flag per byte of the haystack.
std::optional<Fuzzy> fuzzy(std::string_view haystack, std::string_view needle,
                           std::span<const std::uint8_t> starts);

std::pair<std::vector<std::size_t>, std::vector<std::size_t>> split_marks(
    const FileRef& file, std::span<const std::size_t> positions);

// The best `limit` files of the catalogue, best first. The caller holds the
// catalogue's read lock; `boost` may be called from several threads at once.
std::vector<Ranked> rank(const CatalogData& data, std::span<const std::string> words,
                         const std::function<std::int64_t(std::string_view)>& boost,
                         std::size_t limit);

// A short list ranked with a bonus for early positions; without words the
// first `limit` paths in list order.
std::vector<Ranked> rank_list(std::span<const std::string> paths,
                              std::span<const std::string> words, std::size_t limit);

// The file view of one path as the catalogue stores it.
struct ListedFile {
  std::string path;
  std::string key;
  FileRef ref() const;
};
ListedFile listed_file(std::string_view path);

}  // namespace vem::workbench::picker::quick_open
