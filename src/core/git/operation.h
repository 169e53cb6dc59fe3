#pragma once

// The operation in progress in a repository, read from the state files git
// writes in its git directory: a merge, rebase, cherry-pick, revert, patch
// application or bisect.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vem::core::git::state {

struct Idle {
  friend bool operator==(const Idle&, const Idle&) = default;
};
struct Merge {
  std::vector<std::string> heads;  // the commits being merged, one per line of MERGE_HEAD
  friend bool operator==(const Merge&, const Merge&) = default;
};
struct Rebase {
  std::vector<std::string> todo;         // steps still to do
  std::vector<std::string> done;         // steps done so far
  std::optional<std::string> head_name;  // "refs/heads/..." as git wrote it; none when detached
  std::optional<std::string> onto;
  std::optional<std::string> stopped;
  std::uint64_t step = 0;
  std::uint64_t total = 0;
  bool interactive = false;
  friend bool operator==(const Rebase&, const Rebase&) = default;
};
struct CherryPick {
  std::optional<std::string> head;
  std::uint64_t remaining = 0;  // picks after the current one
  friend bool operator==(const CherryPick&, const CherryPick&) = default;
};
struct Revert {
  std::optional<std::string> head;
  std::uint64_t remaining = 0;
  friend bool operator==(const Revert&, const Revert&) = default;
};
struct ApplyMailbox {
  friend bool operator==(const ApplyMailbox&, const ApplyMailbox&) = default;
};
struct Bisect {
  friend bool operator==(const Bisect&, const Bisect&) = default;
};

class Operation {
 public:
  using Variant = std::variant<Idle, Merge, Rebase, CherryPick, Revert, ApplyMailbox, Bisect>;

  Operation() = default;
  template <typename V>
  requires std::is_constructible_v<Variant, V&&> Operation(V&& value)  // NOLINT: implicit
      : value_(std::forward<V>(value)) {}

  template <typename V>
  bool is() const {
    return std::holds_alternative<V>(value_);
  }
  template <typename V>
  const V* get() const {
    return std::get_if<V>(&value_);
  }
  const Variant& value() const { return value_; }
  bool idle() const { return is<Idle>(); }

  // The operation's name for the user ("Interactive rebase main (3/7)"); the
  // empty text when idle.
  std::string describe() const;

  friend bool operator==(const Operation&, const Operation&) = default;

 private:
  Variant value_;
};

// The file `name` in `dir` as text trimmed of white space; none when it is
// missing, unreadable, not UTF-8 or empty.
std::optional<std::string> read(const std::filesystem::path& dir, std::string_view name);
// read, parsed as an unsigned decimal number; 0 for anything else.
std::uint64_t number(const std::filesystem::path& dir, std::string_view name);
// The file's trimmed lines without empty ones and "#" comments.
std::vector<std::string> steps(const std::filesystem::path& dir, std::string_view name);

// The operation in progress in the git directory. Never fails: unreadable
// files count as absent, so a half-written state gives a partial answer.
Operation operation_in(const std::filesystem::path& git_dir);

}  // namespace vem::core::git::state
