#include "core/search/rg_json_reader.h"

#include <utility>
#include <variant>

#include "core/search/rg_command.h"
#include "core/search/rg_message.h"
#include "core/unicode/trim.h"

namespace vem::core::search::rg {
namespace {

using Kind = JsonReader::Result::Kind;

JsonReader::Result unusable() {
  return {Kind::Unusable, {}};
}

bool same_path(const FileMatches& file, const ResultPath& path) {
  return file.path == path.text && file.path_exact == path.exact;
}

std::optional<ResultPath> decoded_path(const Data& data) {
  auto decoded = data.decode();
  if (!decoded) return std::nullopt;
  return result_path(decoded->bytes, decoded->exact);
}

}  // namespace

void JsonReader::open(ResultPath path, std::string_view raw, bool raw_exact) {
  open_.emplace();
  open_->path = std::move(path.text);
  open_->path_exact = path.exact;
  open_raw_.assign(raw);
  open_raw_exact_ = raw_exact;
}

JsonReader::Result JsonReader::match(std::string_view raw_path, bool path_exact,
                                     std::string_view raw_line, bool line_exact,
                                     std::optional<std::uint64_t> line_number,
                                     const std::vector<Submatch>& submatches) {
  if (!open_ || raw_path != open_raw_ || path_exact != open_raw_exact_) {
    ResultPath path = result_path(raw_path, path_exact);
    if (!open_)
      open(std::move(path), raw_path, path_exact);
    else if (!same_path(*open_, path))
      return unusable();
  }
  if (!line_exact) open_->text_exact = false;

  std::string_view line = raw_line;
  if (line.ends_with('\n')) line.remove_suffix(1);
  std::vector<MatchRange> ranges;
  ranges.reserve(submatches.size());
  for (const Submatch& sub : submatches) {
    if (sub.start <= sub.end && sub.end <= line.size()) ranges.push_back({sub.start, sub.end});
  }
  if (!submatches.empty() && ranges.empty()) return unusable();
  if (!line_number) return unusable();
  open_->lines.push_back(LineMatch::build(*line_number, line, std::move(ranges)));
  return {};
}

JsonReader::Result JsonReader::line(std::string_view text) {
  // Nearly every line is a match of one shape, read without building the
  // message; anything else takes the general way.
  MatchLineReader::Match fast;
  if (match_lines_.read(text, fast)) {
    return match(fast.path, true, fast.lines, true, fast.line_number, *fast.submatches);
  }

  std::optional<Message> message = parse_message(text);
  if (!message) return unusable();

  if (auto* begin = std::get_if<BeginData>(&*message)) {
    auto raw = begin->path.decode();
    if (!raw) return unusable();
    ResultPath path = result_path(raw->bytes, raw->exact);
    open(std::move(path), raw->bytes, raw->exact);
    return {};
  }

  if (auto* found = std::get_if<MatchData>(&*message)) {
    auto raw = found->path.decode();
    auto lines = found->lines.decode();
    if (!raw || !lines) return unusable();
    return match(raw->bytes, raw->exact, lines->bytes, lines->exact, found->line_number,
                 found->submatches);
  }

  if (auto* end = std::get_if<EndData>(&*message)) {
    std::optional<FileMatches> taken = std::exchange(open_, std::nullopt);
    auto path = decoded_path(end->path);
    if (!path) return unusable();
    if (!taken || !same_path(*taken, *path) || end->binary_offset || taken->lines.empty()) {
      return {};
    }
    return {Kind::Completed, std::move(*taken)};
  }

  return {};
}

std::vector<std::string> problems(std::string_view stderr_text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < stderr_text.size()) {
    std::size_t end = stderr_text.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? stderr_text.size() : end + 1;
    if (end == std::string_view::npos) end = stderr_text.size();
    std::string_view line = stderr_text.substr(start, end - start);
    if (line.ends_with('\r') && end < stderr_text.size()) line.remove_suffix(1);
    line = unicode::trim_white_space(line);
    while (line.starts_with("rg: "))
      line.remove_prefix(4);
    if (!line.empty()) out.emplace_back(line);
    start = next;
  }
  return out;
}

}  // namespace vem::core::search::rg
