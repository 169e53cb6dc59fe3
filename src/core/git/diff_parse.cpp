#include <fmt/format.h>

#include "core/git/git_text.h"
#include "core/git/patch.h"
#include "core/unicode/utf8.h"

namespace vem::core::git::patch {
namespace {

CoreError unexpected(std::string_view reason) {
  return CoreError::ToolFailed{"git", fmt::format("unexpected diff output: {}", reason)};
}

std::string_view strip_line_end(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.remove_suffix(1);
  return line;
}

// A header value that git may have quoted (rename lines).
std::string header_value(std::string_view text) {
  if (!text.empty() && text.front() == '"') {
    if (auto decoded = unquote_c_style(text)) return std::move(*decoded);
  }
  return std::string(text);
}

struct OpenHunk {
  std::uint64_t old_left = 0;
  std::uint64_t new_left = 0;
  std::uint64_t old_cursor = 0;
  std::uint64_t new_cursor = 0;
  bool open() const { return old_left > 0 || new_left > 0; }
};

Status read_hunk_header(std::string_view line, FileDiff& file, OpenHunk& state) {
  if (!unicode::is_valid_utf8(line) || !starts_with(line, "@@ -")) {
    return fail(unexpected("hunk header"));
  }
  const std::string_view rest = line.substr(4);
  const auto plus = rest.find(" +");
  if (plus == std::string_view::npos) return fail(unexpected("hunk header"));
  const auto close = rest.find(" @@", plus + 2);
  if (close == std::string_view::npos) return fail(unexpected("hunk header"));
  const auto old_range = parse_range(rest.substr(0, plus));
  const auto new_range = parse_range(rest.substr(plus + 2, close - plus - 2));
  if (!old_range || !new_range) return fail(unexpected("hunk header"));
  Hunk hunk;
  hunk.old_start = old_range->first;
  hunk.old_count = old_range->second;
  hunk.new_start = new_range->first;
  hunk.new_count = new_range->second;
  hunk.heading = std::string(strip_line_end(rest.substr(close + 3)));
  state.old_left = hunk.old_count;
  state.new_left = hunk.new_count;
  state.old_cursor = hunk.old_start > 0 ? hunk.old_start - 1 : 0;
  state.new_cursor = hunk.new_start > 0 ? hunk.new_start - 1 : 0;
  if (hunk.old_count == 0) state.old_cursor = hunk.old_start;
  if (hunk.new_count == 0) state.new_cursor = hunk.new_start;
  file.hunks.push_back(std::move(hunk));
  return {};
}

Status read_header_line(std::string_view line, FileDiff& file) {
  if (starts_with(line, "--- ") || starts_with(line, "+++ ")) {
    const bool old_side = line[0] == '-';
    auto path = header_path(line.substr(4), old_side ? "a/" : "b/");
    if (!path) return fail(unexpected("quoted path"));
    (old_side ? file.old_path : file.new_path) = std::move(*path);
    return {};
  }
  const std::string text = unicode::to_valid_utf8(strip_line_end(line));
  const std::string_view view = text;
  if (starts_with(view, "rename from ")) {
    file.old_path = header_value(view.substr(12));
  } else if (starts_with(view, "rename to ")) {
    file.new_path = header_value(view.substr(10));
  } else if (starts_with(view, "new file mode ")) {
    file.status = FileStatus::NewFile;
    file.new_mode = std::string(view.substr(14));
  } else if (starts_with(view, "deleted file mode ")) {
    file.status = FileStatus::DeletedFile;
    file.old_mode = std::string(view.substr(18));
  } else if (starts_with(view, "old mode ")) {
    file.old_mode = std::string(view.substr(9));
  } else if (starts_with(view, "new mode ")) {
    file.new_mode = std::string(view.substr(9));
  } else if (starts_with(view, "index ")) {
    const auto space = view.find(' ', 6);
    if (space != std::string_view::npos) {
      const std::string mode(view.substr(space + 1));
      if (!file.old_mode) file.old_mode = mode;
      if (!file.new_mode) file.new_mode = mode;
    }
  } else if (starts_with(view, "Binary files ") || view == "GIT binary patch") {
    file.binary = true;
  }
  return {};
}

Status read_hunk_line(std::string_view line, FileDiff& file, OpenHunk& state) {
  if (file.hunks.empty()) return fail(unexpected("no hunk"));
  PatchLine patch_line;
  if (line == "\n") {
    patch_line.kind = LineKind::Context;
    patch_line.bytes = "\n";
  } else if (!line.empty() && (line[0] == ' ' || line[0] == '-' || line[0] == '+')) {
    patch_line.kind = line[0] == ' '   ? LineKind::Context
                      : line[0] == '-' ? LineKind::Removed
                                       : LineKind::Added;
    patch_line.bytes = std::string(line.substr(1));
  } else {
    return fail(unexpected("short hunk"));
  }
  const bool uses_old = patch_line.kind != LineKind::Added;
  const bool uses_new = patch_line.kind != LineKind::Removed;
  if ((uses_old && state.old_left == 0) || (uses_new && state.new_left == 0)) {
    return fail(unexpected("hunk longer than its header"));
  }
  if (uses_old) {
    patch_line.old_line = state.old_cursor++;
    --state.old_left;
  }
  if (uses_new) {
    patch_line.new_line = state.new_cursor++;
    --state.new_left;
  }
  file.hunks.back().lines.push_back(std::move(patch_line));
  return {};
}

}  // namespace

std::optional<std::string> unquote_c_style(std::string_view quoted) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
  const std::string_view body = quoted.substr(1, quoted.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (c == '"') return std::nullopt;
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (++i >= body.size()) return std::nullopt;
    const char e = body[i];
    switch (e) {
      case 'a':
        out.push_back('\a');
        break;
      case 'b':
        out.push_back('\b');
        break;
      case 't':
        out.push_back('\t');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'v':
        out.push_back('\v');
        break;
      case 'f':
        out.push_back('\f');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case '"':
        out.push_back('"');
        break;
      case '\\':
        out.push_back('\\');
        break;
      default: {
        if (e < '0' || e > '3' || i + 2 >= body.size()) return std::nullopt;
        const char d1 = body[i + 1];
        const char d2 = body[i + 2];
        if (d1 < '0' || d1 > '7' || d2 < '0' || d2 > '7') return std::nullopt;
        out.push_back(static_cast<char>(((e - '0') << 6) | ((d1 - '0') << 3) | (d2 - '0')));
        i += 2;
      }
    }
  }
  return out;
}

std::string quote_c_style(std::string_view path) {
  bool needs = false;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || c == '"' || c == '\\') needs = true;
  }
  if (!needs) return std::string(path);
  std::string out = "\"";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\a':
        out += "\\a";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\v':
        out += "\\v";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          out += fmt::format("\\{:03o}", byte);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
  return out;
}

std::optional<std::string> header_path(std::string_view rest, std::string_view prefix) {
  if (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
  if (!rest.empty() && rest.back() == '\t') rest.remove_suffix(1);
  if (rest.empty()) return std::nullopt;
  if (rest == "/dev/null") return std::string();
  std::string decoded;
  if (rest.front() == '"') {
    auto unquoted = unquote_c_style(rest);
    if (!unquoted) return std::nullopt;
    decoded = std::move(*unquoted);
    rest = decoded;
  }
  if (rest.size() < 2 || !starts_with(rest, prefix)) return std::nullopt;
  // Names are kept as git's bytes: a file's name is whatever the file system
  // holds, UTF-8 or not, and the partial patch must name that same file.
  return std::string(rest.substr(prefix.size()));
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> parse_range(std::string_view text) {
  const auto comma = text.find(',');
  const std::string_view start_text = text.substr(0, comma);
  const auto start = parse_u64(start_text);
  if (!start) return std::nullopt;
  if (comma == std::string_view::npos) return std::make_pair(*start, std::uint64_t{1});
  const auto count = parse_u64(text.substr(comma + 1));
  if (!count) return std::nullopt;
  return std::make_pair(*start, *count);
}

std::string PatchLine::text() const {
  std::string_view view = bytes;
  if (!view.empty() && view.back() == '\n') view.remove_suffix(1);
  if (!view.empty() && view.back() == '\r') view.remove_suffix(1);
  return unicode::to_valid_utf8(view);
}

Result<std::vector<FileDiff>> parse_diffs(std::string_view output) {
  std::vector<FileDiff> files;
  OpenHunk hunk;
  std::size_t at = 0;
  while (at < output.size()) {
    std::size_t end = output.find('\n', at);
    end = end == std::string_view::npos ? output.size() : end + 1;
    const std::string_view line = output.substr(at, end - at);
    at = end;
    if (line.size() >= 11 && starts_with(line, "diff --git ")) {
      files.emplace_back();
      hunk = OpenHunk{};
      continue;
    }
    if (files.empty()) continue;
    FileDiff& file = files.back();
    if (!hunk.open()) {
      if (starts_with(line, "@@ ")) {
        if (Status ok = read_hunk_header(line, file, hunk); !ok) return fail(ok.error());
      } else if (!starts_with(line, "\\ ")) {
        if (Status ok = read_header_line(line, file); !ok) return fail(ok.error());
      }
      continue;
    }
    if (Status ok = read_hunk_line(line, file, hunk); !ok) return fail(ok.error());
    if (at < output.size() && starts_with(output.substr(at), "\\ ")) {
      std::size_t marker_end = output.find('\n', at);
      at = marker_end == std::string_view::npos ? output.size() : marker_end + 1;
      PatchLine& last = file.hunks.back().lines.back();
      last.no_newline = true;
      if (!last.bytes.empty() && last.bytes.back() == '\n') last.bytes.pop_back();
    }
  }
  for (FileDiff& file : files) {
    if (file.old_path.empty()) file.old_path = file.new_path;
    if (file.new_path.empty()) file.new_path = file.old_path;
  }
  return files;
}

Result<std::optional<FileDiff>> parse_file_diff(std::string_view output) {
  auto files = parse_diffs(output);
  if (!files) return fail(files.error());
  if (files->empty()) return std::nullopt;
  if (files->size() > 1) return fail(unexpected("more than one file"));
  return std::move(files->front());
}

}  // namespace vem::core::git::patch
