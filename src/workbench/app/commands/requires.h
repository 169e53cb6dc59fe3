#pragma once

// The precondition class of a command: the first thing tested before it may
// run (see enablement.h for the test and the reason text of each).

#include <cstdint>
#include <string_view>

namespace vem::workbench {

enum class RequiresKind : std::uint8_t {
  Always,
  Project,
  Document,
  ProjectDocument,
  AnyTab,
  Repository,
  GitHub,
  PullRequest,
  Terminal,
  ExplorerSelection,
  // Never enabled; carries its own reason. No command of the table uses it
  // today, but enablement handles it.
  Unavailable,
};

struct Requires {
  RequiresKind kind = RequiresKind::Always;
  std::string_view reason;  // only for Unavailable

  static constexpr Requires unavailable(std::string_view why) {
    return Requires{RequiresKind::Unavailable, why};
  }

  static const Requires Always;
  static const Requires Project;
  static const Requires Document;
  static const Requires ProjectDocument;
  static const Requires AnyTab;
  static const Requires Repository;
  static const Requires GitHub;
  static const Requires PullRequest;
  static const Requires Terminal;
  static const Requires ExplorerSelection;

  friend constexpr bool operator==(const Requires&, const Requires&) = default;
};

inline constexpr Requires Requires::Always{RequiresKind::Always, {}};
inline constexpr Requires Requires::Project{RequiresKind::Project, {}};
inline constexpr Requires Requires::Document{RequiresKind::Document, {}};
inline constexpr Requires Requires::ProjectDocument{RequiresKind::ProjectDocument, {}};
inline constexpr Requires Requires::AnyTab{RequiresKind::AnyTab, {}};
inline constexpr Requires Requires::Repository{RequiresKind::Repository, {}};
inline constexpr Requires Requires::GitHub{RequiresKind::GitHub, {}};
inline constexpr Requires Requires::PullRequest{RequiresKind::PullRequest, {}};
inline constexpr Requires Requires::Terminal{RequiresKind::Terminal, {}};
inline constexpr Requires Requires::ExplorerSelection{RequiresKind::ExplorerSelection, {}};

}  // namespace vem::workbench
