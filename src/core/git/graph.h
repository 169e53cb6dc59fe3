#pragma once

// The lanes of the commit graph beside the log, computed one commit at a
// time in log order (topological, newest first). The builder keeps its lanes
// between rows, so later pages of the log continue the same graph.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vem::core::git::graph {

// One line inside a row: from a lane at the top edge (none: from the dot) to
// a lane at the bottom edge (none: into the dot).
struct Segment {
  std::optional<std::uint16_t> top;
  std::optional<std::uint16_t> bottom;
  std::uint16_t colour = 0;
  friend bool operator==(const Segment&, const Segment&) = default;
};

struct GraphRow {
  std::uint16_t lane = 0;
  std::uint16_t colour = 0;  // grows without bound; the view takes it modulo its palette
  std::vector<Segment> segments;

  // The lane columns the row needs.
  std::size_t width() const;
  friend bool operator==(const GraphRow&, const GraphRow&) = default;
};

class GraphBuilder {
 public:
  // The interned number of a commit id.
  std::uint32_t id(std::string_view commit);
  // The row of the next commit of the log.
  GraphRow push(std::string_view commit, std::span<const std::string> parents);

 private:
  struct Lane {
    std::uint32_t waiting_for = 0;
    std::uint16_t colour = 0;
  };
  using Slot = std::optional<Lane>;

  std::uint16_t new_colour() { return next_colour_++; }
  std::size_t free_lane();

  std::unordered_map<std::string, std::uint32_t> ids_;
  std::vector<Slot> lanes_;
  std::uint16_t next_colour_ = 0;
};

}  // namespace vem::core::git::graph
