#pragma once

// The sweep's pass over the per-resource folders older releases left in the
// base folder: names "{prefix}{pid}-{8 hex}", judged by their process and
// socket since they carry no owner record.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/runtime/process_identity.h"
#include "core/runtime/sweep.h"

namespace vem::core::runtime::sweep::detail {

struct LegacyName {
  FindingKind kind;
  std::uint32_t pid;
};

// The kind and pid a folder's name gives, or none for a name of no release.
std::optional<LegacyName> legacy_name(std::string_view name);

// Asked once per sweep, and only when a legacy folder needs it.
class NamespaceAnswer {
 public:
  Answer get() {
    if (!answer_) answer_ = vemi_in_other_pid_namespace();
    return *answer_;
  }

 private:
  std::optional<Answer> answer_;
};

Finding classify_legacy(int base, const char* name, const std::filesystem::path& entry,
                        FindingKind kind, std::uint32_t pid, NamespaceAnswer& namespaces);

// Classifies the folder again and removes it when it is still stale:
// "removed" or "not removed: {reason}".
std::string remove_legacy(int base, const char* name, const std::filesystem::path& entry,
                          FindingKind kind, std::uint32_t pid, NamespaceAnswer& namespaces);

}  // namespace vem::core::runtime::sweep::detail
