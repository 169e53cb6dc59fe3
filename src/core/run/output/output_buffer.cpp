#include "core/run/output/output_buffer.h"

#include <algorithm>

#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"

namespace vem::core::run::output {
namespace {

constexpr std::size_t kMaxParams = 64;

bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The bytes a lead byte announces, 0 for a byte that starts no sequence.
std::size_t announced_length(unsigned char byte) {
  if ((byte & 0xE0) == 0xC0) return 2;
  if ((byte & 0xF0) == 0xE0) return 3;
  if ((byte & 0xF8) == 0xF0) return 4;
  return 0;
}

// Where an unfinished character at the end of the bytes begins, or the size
// when they end on a character's end.
std::size_t unfinished_tail(std::string_view bytes) {
  const std::size_t n = bytes.size();
  for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[n - back]);
    if (is_continuation(byte)) continue;
    const std::size_t needed = announced_length(byte);
    return needed > back ? n - back : n;
  }
  return n;
}

bool on_boundary(std::string_view text, std::size_t offset) {
  return offset >= text.size() || !is_continuation(static_cast<unsigned char>(text[offset]));
}

}  // namespace

void Line::push(std::string_view character, const Style& style) {
  const auto start = static_cast<std::uint32_t>(text.size());
  text.append(character);
  if (style.is_default()) return;
  const auto end = static_cast<std::uint32_t>(text.size());
  if (!spans.empty() && spans.back().end == start && spans.back().style == style) {
    spans.back().end = end;
  } else {
    spans.push_back(Span{start, end, style});
  }
}

void OutputBuffer::feed(Stream stream, std::string_view bytes) {
  if (bytes.empty()) return;
  Parser& parser = parsers_[static_cast<int>(stream)];
  std::string data = std::move(parser.pending);
  parser.pending.clear();
  data.append(bytes);
  const std::size_t complete = unfinished_tail(data);
  parser.pending = data.substr(complete);
  const std::string_view text(data.data(), complete);

  std::string replacement;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const unicode::DecodedScalar decoded = unicode::decode_utf8(text, offset);
    std::string_view encoded = text.substr(offset, decoded.length);
    if (decoded.scalar == unicode::kReplacementChar && encoded != "\xEF\xBF\xBD") {
      replacement.clear();
      unicode::append_utf8(replacement, unicode::kReplacementChar);
      encoded = replacement;
    }
    handle(parser, stream, decoded.scalar, encoded);
    offset += decoded.length;
  }
  ++revision_;
}

void OutputBuffer::handle(Parser& parser, Stream stream, char32_t c, std::string_view encoded) {
  switch (parser.escape) {
    case Escape::Text:
      if (c == U'\t') {
        for (int i = 0; i < 4; ++i)
          printable(parser, stream, " ");
      } else if (c == U'\n') {
        parser.carriage_return = false;
        if (parser.open_line) {
          parser.open_line.reset();
        } else {
          Line line;
          line.stream = stream;
          append_line(std::move(line));
        }
      } else if (c == U'\r') {
        parser.carriage_return = true;
      } else if (c == 0x1B) {
        parser.escape = Escape::AfterEsc;
      } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
        // Other controls (a backspace among them) are dropped, never applied.
      } else {
        printable(parser, stream, encoded);
      }
      return;
    case Escape::AfterEsc:
      if (c == U'[') {
        parser.params.clear();
        parser.escape = Escape::Csi;
      } else if (c == U'P' || c == U'X' || c == U']' || c == U'^' || c == U'_') {
        parser.escape = Escape::String;
      } else {
        parser.escape = Escape::Text;
      }
      return;
    case Escape::Csi:
      if (c >= 0x40 && c <= 0x7E) {
        if (c == U'm') apply_sgr(parser.params, parser.style);
        parser.params.clear();
        parser.escape = Escape::Text;
      } else if (c < 0x80 && parser.params.size() < kMaxParams) {
        parser.params.push_back(static_cast<char>(c));
      } else if (c >= 0x20 && c <= 0x7E) {
        // Parameters beyond the limit are ignored.
      } else {
        parser.params.clear();
        parser.escape = Escape::Text;
      }
      return;
    case Escape::String:
      if (c == 0x07) {
        parser.escape = Escape::Text;
      } else if (c == 0x1B) {
        parser.escape = Escape::StringEsc;
      }
      return;
    case Escape::StringEsc:
      parser.escape = c == U'\\' ? Escape::Text : Escape::String;
      return;
  }
}

Line* OutputBuffer::held(std::uint64_t absolute) {
  if (absolute < dropped_ || absolute - dropped_ >= lines_.size()) return nullptr;
  return &lines_[absolute - dropped_];
}

void OutputBuffer::printable(Parser& parser, Stream stream, std::string_view encoded) {
  Line* line = parser.open_line ? held(*parser.open_line) : nullptr;
  if (line != nullptr && parser.carriage_return) {
    total_ -= line->text.size();
    line->text.clear();
    line->spans.clear();
    parser.carriage_return = false;
  }
  if (line == nullptr || line->text.size() + encoded.size() > kMaxLineBytes) {
    Line fresh;
    fresh.stream = stream;
    append_line(std::move(fresh));
    parser.open_line = dropped_ + lines_.size() - 1;
    parser.carriage_return = false;
    line = &lines_.back();
  }
  line->push(encoded, parser.style);
  total_ += encoded.size();
  trim();
}

void OutputBuffer::append_line(Line line) {
  total_ += line.text.size();
  lines_.push_back(std::move(line));
  trim();
}

void OutputBuffer::trim() {
  while (lines_.size() >= 2 && (lines_.size() > max_lines_ || total_ > max_bytes_)) {
    total_ -= lines_.front().text.size();
    lines_.pop_front();
    ++dropped_;
  }
}

void OutputBuffer::push_system(std::string_view text) {
  for (Parser& parser : parsers_) {
    parser.open_line.reset();
    parser.carriage_return = false;
  }
  Line line;
  const Style plain;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const unicode::DecodedScalar decoded = unicode::decode_utf8(text, offset);
    const char32_t c = decoded.scalar;
    if (c >= 0x20 && (c < 0x7F || c >= 0xA0)) {
      std::string encoded;
      unicode::append_utf8(encoded, c);
      line.push(encoded, plain);
    }
    offset += decoded.length;
  }
  append_line(std::move(line));
  ++revision_;
}

std::vector<FindHit> OutputBuffer::find(std::string_view query, std::uint64_t max_hits) const {
  std::vector<FindHit> hits;
  if (query.empty() || max_hits == 0) return hits;
  const std::string needle = unicode::to_lower(query);
  for (std::uint64_t position = 0; position < lines_.size(); ++position) {
    const std::string& text = lines_[position].text;
    const std::string lowered = unicode::to_lower(text);
    const std::size_t at = lowered.find(needle);
    if (at == std::string::npos) continue;
    const std::size_t end = std::min(at + needle.size(), text.size());
    // Lower-casing can change lengths: offsets that do not fit the line's own
    // text mark the line without a range.
    if (at <= text.size() && on_boundary(text, at) && on_boundary(text, end)) {
      hits.push_back(FindHit{position, at, end});
    } else {
      hits.push_back(FindHit{position, 0, 0});
    }
    if (hits.size() >= max_hits) break;
  }
  return hits;
}

std::string OutputBuffer::text() const {
  return text_of(0, lines_.size());
}

std::string OutputBuffer::text_of(std::uint64_t first, std::uint64_t end) const {
  first = std::min<std::uint64_t>(first, lines_.size());
  end = std::min<std::uint64_t>(end, lines_.size());
  std::string out;
  for (std::uint64_t i = first; i < end; ++i) {
    out.append(lines_[i].text);
    out.push_back('\n');
  }
  return out;
}

void OutputBuffer::clear() {
  dropped_ += lines_.size();
  cleared_ += lines_.size();
  lines_.clear();
  total_ = 0;
  for (Parser& parser : parsers_)
    parser.open_line.reset();
  ++revision_;
}

}  // namespace vem::core::run::output
