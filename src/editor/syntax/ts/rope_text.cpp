#include "editor/syntax/ts/rope_text.h"

#include <algorithm>
#include <cstdint>

#include <tree_sitter/api.h>

namespace vem::editor::syntax::ts {

namespace {

struct Reader {
  const TextSource* text;
  std::size_t length;  // taken once per parse
};

// Hands the parser the rest of the piece that holds the byte; an empty piece
// ends the input. The point the parser passes along is not needed.
const char* read_piece(void* payload, std::uint32_t byte, TSPoint, std::uint32_t* bytes_read) {
  const Reader& reader = *static_cast<const Reader*>(payload);
  if (byte >= reader.length) {
    *bytes_read = 0;
    return "";
  }
  const std::string_view piece = reader.text->rest_of_chunk(byte);
  *bytes_read = static_cast<std::uint32_t>(std::min<std::size_t>(piece.size(), UINT32_MAX));
  return piece.data();
}

}  // namespace

std::optional<Tree> parse_rope(TSParser* parser, const Tree* old_tree, const TextSource& text) {
  Reader reader{&text, text.byte_length()};
  const TSInput input{
      .payload = &reader,
      .read = read_piece,
      .encoding = TSInputEncodingUTF8,
      .decode = nullptr,
  };
  TSTree* tree = ts_parser_parse(parser, old_tree ? old_tree->get() : nullptr, input);
  if (!tree) return std::nullopt;
  return Tree(tree);
}

std::string_view RopeText::read(std::size_t start, std::size_t end, std::string& scratch) const {
  end = std::min(end, length_);
  start = std::min(start, end);
  if (start == end) return {};
  std::string_view piece = text_.rest_of_chunk(start);
  if (piece.size() >= end - start) return piece.substr(0, end - start);
  scratch.clear();
  std::size_t at = start;
  while (at < end && !piece.empty()) {
    piece = piece.substr(0, end - at);
    scratch.append(piece);
    at += piece.size();
    piece = text_.rest_of_chunk(at);
  }
  return scratch;
}

}  // namespace vem::editor::syntax::ts
