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

void JsonReader::open(ResultPath path, Data::Decoded raw) {
  open_.emplace();
  open_->path = std::move(path.text);
  open_->path_exact = path.exact;
  open_raw_ = std::move(raw.bytes);
  open_raw_exact_ = raw.exact;
}

JsonReader::Result JsonReader::line(std::string_view text) {
  std::optional<Message> message = parse_message(text);
  if (!message) return unusable();

  if (auto* begin = std::get_if<BeginData>(&*message)) {
    auto raw = begin->path.decode();
    if (!raw) return unusable();
    ResultPath path = result_path(raw->bytes, raw->exact);
    open(std::move(path), std::move(*raw));
    return {};
  }

  if (auto* match = std::get_if<MatchData>(&*message)) {
    auto raw = match->path.decode();
    auto lines = match->lines.decode();
    if (!raw || !lines) return unusable();
    if (!open_ || raw->bytes != open_raw_ || raw->exact != open_raw_exact_) {
      ResultPath path = result_path(raw->bytes, raw->exact);
      if (!open_)
        open(std::move(path), std::move(*raw));
      else if (!same_path(*open_, path))
        return unusable();
    }
    if (!lines->exact) open_->text_exact = false;

    std::string_view line = lines->bytes;
    if (line.ends_with('\n')) line.remove_suffix(1);
    std::vector<MatchRange> ranges;
    ranges.reserve(match->submatches.size());
    for (const Submatch& sub : match->submatches) {
      if (sub.start <= sub.end && sub.end <= line.size()) ranges.push_back({sub.start, sub.end});
    }
    if (!match->submatches.empty() && ranges.empty()) return unusable();
    if (!match->line_number) return unusable();
    open_->lines.push_back(LineMatch::build(*match->line_number, line, std::move(ranges)));
    return {};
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
