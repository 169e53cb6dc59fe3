#pragma once

// The output of a captured run (also of test discovery and of a debug
// adapter's messages) as a bounded list of coloured lines. Raw chunks of the
// program's two streams go in as they were read; carriage returns restart a
// line, colour escapes set the style, every other control or escape sequence
// is dropped. The oldest lines go when the line or byte limit is passed.
//
// The buffer does no locking: its owner keeps it behind a mutex.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/run/exec/process_to_start.h"
#include "core/run/output/style.h"

namespace vem::core::run::output {

using exec::Stream;

inline constexpr std::uint64_t kDefaultMaxLines = 100'000;
inline constexpr std::uint64_t kDefaultMaxBytes = 33'554'432;
// Program lines are cut at this length, never inside a character.
inline constexpr std::size_t kMaxLineBytes = 16'384;

struct Line {
  std::string text;              // without line end
  std::vector<Span> spans;       // in order, not overlapping; default-style text has none
  std::optional<Stream> stream;  // absent for a line the IDE wrote

  // Appends one encoded character in a style, extending the last span when
  // it ends here with the same style.
  void push(std::string_view character, const Style& style);
};

struct FindHit {
  std::uint64_t position = 0;  // counted from the oldest held line
  std::size_t start = 0;
  std::size_t end = 0;
  friend bool operator==(const FindHit&, const FindHit&) = default;
};

class OutputBuffer {
 public:
  OutputBuffer() = default;
  OutputBuffer(std::uint64_t max_lines, std::uint64_t max_bytes)
      : max_lines_(max_lines), max_bytes_(max_bytes) {}

  // A chunk exactly as read from the stream's pipe.
  void feed(Stream stream, std::string_view bytes);
  // A line of the IDE's own (the command line, the folder, how the run ended);
  // later program output starts on a new line.
  void push_system(std::string_view text);
  // At most one hit per line, the first occurrence ignoring case.
  std::vector<FindHit> find(std::string_view query, std::uint64_t max_hits) const;
  // Every held line followed by a line feed.
  std::string text() const;
  // The held lines from first up to end, each followed by a line feed.
  std::string text_of(std::uint64_t first, std::uint64_t end) const;
  void clear();

  const std::deque<Line>& lines() const { return lines_; }
  // Lines that left the front since the buffer was made: the absolute number
  // of the first held line.
  std::uint64_t dropped() const { return dropped_; }
  std::uint64_t total() const { return total_; }
  std::uint64_t revision() const { return revision_; }
  std::uint64_t cleared() const { return cleared_; }

 private:
  enum class Escape : std::uint8_t { Text, AfterEsc, Csi, String, StringEsc };

  struct Parser {
    std::optional<std::uint64_t> open_line;  // absolute number
    std::string pending;                     // a character cut by the chunk's end
    std::string params;                      // of the control sequence being read
    Style style;
    bool carriage_return = false;
    Escape escape = Escape::Text;
  };

  void handle(Parser& parser, Stream stream, char32_t c, std::string_view encoded);
  void printable(Parser& parser, Stream stream, std::string_view encoded);
  Line* held(std::uint64_t absolute);
  void append_line(Line line);
  void trim();

  Parser parsers_[2];
  std::deque<Line> lines_;
  std::uint64_t dropped_ = 0;
  std::uint64_t total_ = 0;
  std::uint64_t max_lines_ = kDefaultMaxLines;
  std::uint64_t max_bytes_ = kDefaultMaxBytes;
  std::uint64_t revision_ = 0;
  std::uint64_t cleared_ = 0;
};

}  // namespace vem::core::run::output
