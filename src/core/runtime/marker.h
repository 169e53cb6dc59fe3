#pragma once

// The owner record "owner.json" of an instance directory: which process of
// which user, on which machine and in which boot, made it. Written once when
// the instance is made and never changed. The reader is strict: it accepts only
// a record that is certainly this program's, for this directory and this user,
// and says why otherwise; it never changes or removes anything.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/error/core_error.h"
#include "core/runtime/process_identity.h"

namespace vem::core::runtime {

struct Marker {
  std::string app;                     // "vemi"
  std::uint32_t format = 0;            // 1
  std::string instance;                // 32 lowercase hexadecimal characters
  ProcessIdentity process;             // the creating process
  std::optional<std::uint32_t> uid;    // effective user id of the creator
  std::optional<std::string> machine;  // machine id, when it could be read
  std::uint64_t created = 0;           // whole seconds since the Unix epoch
  std::string version;                 // the creating program's version

  // Reads "owner.json" in the directory `dir`. Fails with CoreError::Other
  // whose text is the reason: "no ownership marker",
  // "ownership marker unreadable: {}", "the ownership marker is not a regular
  // file", "the ownership marker is too large", "the ownership marker is not
  // vemi's", "the ownership marker is not vemi's (format)", "the ownership
  // marker names no valid instance", "the ownership marker names another
  // instance", "the ownership marker names another user".
  static Result<Marker> read(const std::filesystem::path& dir);
  // The same for the directory open as `dir`, whose own name is `dir_name`.
  static Result<Marker> read_at(int dir, std::string_view dir_name);

  friend bool operator==(const Marker&, const Marker&) = default;
};

// The pretty-printed text of the record, keys in the order of the fields.
Result<std::string> marker_text(const Marker& marker);

json::Value to_json(const Marker& marker);
Status read_json(const json::Node& node, Marker& out);

}  // namespace vem::core::runtime
