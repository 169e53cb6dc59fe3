#include "core/git/graph.h"

#include <algorithm>

namespace vem::core::git::graph {
namespace {

std::uint16_t lane_number(std::size_t index) {
  return static_cast<std::uint16_t>(index);
}

}  // namespace

std::size_t GraphRow::width() const {
  std::size_t widest = lane;
  for (const Segment& segment : segments) {
    if (segment.top) widest = std::max<std::size_t>(widest, *segment.top);
    if (segment.bottom) widest = std::max<std::size_t>(widest, *segment.bottom);
  }
  return widest + 1;
}

std::uint32_t GraphBuilder::id(std::string_view commit) {
  const auto [it, inserted] =
      ids_.try_emplace(std::string(commit), static_cast<std::uint32_t>(ids_.size()));
  return it->second;
}

std::size_t GraphBuilder::free_lane() {
  for (std::size_t i = 0; i < lanes_.size(); ++i) {
    if (!lanes_[i]) return i;
  }
  lanes_.emplace_back();
  return lanes_.size() - 1;
}

GraphRow GraphBuilder::push(std::string_view commit, std::span<const std::string> parents) {
  const std::uint32_t c = id(commit);
  const std::vector<Slot> before = lanes_;

  std::optional<std::size_t> own;
  std::uint16_t colour = 0;
  for (std::size_t i = 0; i < lanes_.size(); ++i) {
    if (lanes_[i] && lanes_[i]->waiting_for == c) {
      if (!own) {
        own = i;
        colour = lanes_[i]->colour;
      }
      lanes_[i].reset();
    }
  }
  if (!own) {
    own = free_lane();
    colour = new_colour();
  }

  struct Target {
    std::size_t lane;
    std::uint16_t colour;
  };
  std::vector<Target> targets;
  targets.reserve(parents.size());
  for (std::size_t p = 0; p < parents.size(); ++p) {
    const std::uint32_t parent = id(parents[p]);
    std::optional<std::size_t> waiting;
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
      if (lanes_[i] && lanes_[i]->waiting_for == parent) {
        waiting = i;
        break;
      }
    }
    if (p == 0) {
      if (waiting && *waiting < *own) {
        targets.push_back({*waiting, lanes_[*waiting]->colour});
      } else {
        if (lanes_.size() <= *own) lanes_.resize(*own + 1);
        lanes_[*own] = Lane{parent, colour};
        targets.push_back({*own, colour});
      }
    } else if (waiting) {
      targets.push_back({*waiting, lanes_[*waiting]->colour});
    } else {
      const std::size_t lane = free_lane();
      const std::uint16_t fresh = new_colour();
      lanes_[lane] = Lane{parent, fresh};
      targets.push_back({lane, fresh});
    }
  }
  while (!lanes_.empty() && !lanes_.back())
    lanes_.pop_back();

  GraphRow row;
  row.lane = lane_number(*own);
  row.colour = colour;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!before[i]) continue;
    if (before[i]->waiting_for == c) {
      row.segments.push_back({lane_number(i), std::nullopt, before[i]->colour});
    } else {
      row.segments.push_back({lane_number(i), lane_number(i), before[i]->colour});
    }
  }
  for (const Target& target : targets) {
    row.segments.push_back({std::nullopt, lane_number(target.lane), target.colour});
  }
  return row;
}

}  // namespace vem::core::git::graph
