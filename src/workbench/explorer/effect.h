#pragma once

// What the window must do after a change of the explorer model. The model
// performs no input or output itself: it answers with an Effect and the
// window carries it out (folders to list go to the listing job, a file to
// open goes to the documents).

#include <string>
#include <vector>

namespace vem::workbench::explorer {

struct Effect {
  enum class Kind { Nothing, List, Open };

  Kind kind = Kind::Nothing;
  std::vector<std::string> folders;  // List: already marked pending by the model
  std::string path;                  // Open: the file to open

  static Effect nothing() { return {}; }
  static Effect list(std::vector<std::string> folders) {
    return {Kind::List, std::move(folders), {}};
  }
  static Effect open(std::string path) { return {Kind::Open, {}, std::move(path)}; }

  // Merges two effects: Nothing gives way to the other; two lists join, the
  // second's folders appended unless already there; otherwise this effect
  // stays and the other is dropped, so an Open is never replaced.
  Effect and_also(Effect other) &&;

  friend bool operator==(const Effect&, const Effect&) = default;
};

}  // namespace vem::workbench::explorer
