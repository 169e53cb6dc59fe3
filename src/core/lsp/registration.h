#pragma once

// Capabilities a server adds or withdraws after the handshake, and the file
// watchers it registers, read into plain records; and the capabilities one
// document gets from the server's static ones and its registrations.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/value.h"
#include "core/lsp/glob.h"

namespace vem::core::lsp::registration {

inline constexpr std::size_t kMaxRegistrations = 500;
inline constexpr std::size_t kMaxWatchers = 1000;
inline constexpr std::size_t kIgnoredMethodChars = 100;

// Change kinds a watcher wants (bit set).
inline constexpr std::uint8_t kCreated = 1;
inline constexpr std::uint8_t kChanged = 2;
inline constexpr std::uint8_t kDeleted = 4;

struct DocumentFilter {
  std::optional<std::string> language;
  std::optional<std::string> scheme;  // documents are files: only "file" matches
  std::optional<LspGlob> pattern;     // matched against the absolute path

  static std::optional<DocumentFilter> parse(const json::Value& element);
  bool matches(std::string_view language_id, std::string_view absolute_path) const;
};

struct Registration {
  std::string id;
  std::string method;
  std::optional<std::vector<DocumentFilter>> selector;
  // registerOptions without its documentSelector; true when nothing is left;
  // null for a watched-files registration.
  json::Value options;
};

struct Watcher {
  std::string id;  // of the registration it came from
  LspGlob glob;
  std::optional<std::filesystem::path> base;  // for a relative pattern
  std::uint8_t kind = kCreated | kChanged | kDeleted;
};

struct Parsed {
  std::vector<Registration> registrations;
  std::vector<Watcher> watchers;
  std::vector<std::string> ignored;  // methods that are not accepted
};

// The capability key a method's registration sets, or nothing.
std::optional<std::string_view> provider_key(std::string_view method);

Parsed parse_register(const json::Value& params);
std::vector<std::string> parse_unregister(const json::Value& params);

// An initialize-shaped value ({"capabilities": ...}) with the options of every
// registration that applies to the document set under its capability key,
// later registrations winning.
json::Value merged(const json::Value& raw, const std::vector<Registration>& registrations,
                   std::string_view language_id, std::string_view absolute_path);

}  // namespace vem::core::lsp::registration
