#pragma once

// What a running search in files delivers to the window: batches of files
// with matches, then one summary of how the search ended.

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/search/file_matches.h"

namespace vem::core::search {

struct Outcome {
  enum class Kind : std::uint8_t {
    Finished,        // ran to its end
    Cancelled,       // stopped through its stop record
    LimitReached,    // stopped because the result cap was reached
    InvalidPattern,  // the search text or a glob was refused; `message` says why
    Failed,          // the search broke off; `message` says why
  };
  Kind kind = Kind::Finished;
  std::string message;

  static Outcome finished() { return {Kind::Finished, {}}; }
  static Outcome cancelled() { return {Kind::Cancelled, {}}; }
  static Outcome limit_reached() { return {Kind::LimitReached, {}}; }
  static Outcome invalid_pattern(std::string message) {
    return {Kind::InvalidPattern, std::move(message)};
  }
  static Outcome failed(std::string message) { return {Kind::Failed, std::move(message)}; }

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// At most this many problem texts are kept; all are counted.
inline constexpr std::size_t kKeptProblems = 50;

struct Summary {
  Outcome outcome;
  std::vector<std::string> problems;  // the first 50, in order
  std::chrono::nanoseconds elapsed{0};
  std::uint64_t problem_count = 0;  // all problems, those not kept too
  std::uint64_t skipped_lines = 0;  // unusable lines of ripgrep's output
  std::uint64_t inexact_paths = 0;  // files passed on whose path is not exact
};

struct SearchEvent {
  struct Files {
    std::vector<FileMatches> files;  // never empty, in the order reported
  };
  struct Done {
    Summary summary;  // the last event of a search, exactly once
  };
  std::variant<Files, Done> value;
};

}  // namespace vem::core::search
