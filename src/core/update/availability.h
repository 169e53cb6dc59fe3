#pragma once

// Whether the running build may update itself: either the feed it checks, or
// the sentence that tells the user why updates are off.

#include <string>
#include <string_view>
#include <variant>

namespace vem::core::update {

// The domain of the maker's web site: official builds come from there and so
// does the stable update feed.
inline constexpr std::string_view kMakerDomain = "vemi.dev";

// What an updating build needs to know about its feed.
struct FeedConfig {
  std::string feed;  // the address of the channel's signed manifest
};

class Availability {
 public:
  struct Available {
    FeedConfig config;
  };
  struct Off {
    std::string reason;  // a full sentence for the user
  };

  Availability(Available available) : state_(std::move(available)) {}  // NOLINT: implicit
  Availability(Off off) : state_(std::move(off)) {}                    // NOLINT: implicit

  // The availability of the running build, judged from its compiled-in
  // identity. Without release marking it is off.
  static Availability current();

  bool updates_on() const { return std::holds_alternative<Available>(state_); }
  // The feed address when updates are on, else the reason they are off.
  const std::string& feed_or_reason() const;

 private:
  std::variant<Available, Off> state_;
};

}  // namespace vem::core::update
