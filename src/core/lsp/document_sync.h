#pragma once

// The notifications that keep a server's copy of a document in step with the
// editor. The editor logs each edit with its start and end measured in every
// column unit (its SyncLog); the window's session turns each logged edit into
// a LoggedEdit and picks the unit the server negotiated here.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/json/value.h"
#include "core/lsp/position_encoding.h"

namespace vem::core::lsp {

// One point of a logged edit: its line and its column in every unit.
struct LoggedPoint {
  std::uint64_t line = 0;
  Columns columns;
};

// One edit as the text was just before it: the replaced range and the
// inserted text.
struct LoggedEdit {
  std::string text;
  LoggedPoint start;
  LoggedPoint end;
};

// {"line", "character"} of a logged point in the server's unit.
json::Value sync_position(const LoggedPoint& point, PositionEncoding encoding);

json::Value did_open_params(std::string_view uri, std::string_view language_id,
                            std::string_view text);
// One range change per edit, in order.
json::Value did_change_params(std::string_view uri, std::uint64_t version,
                              std::span<const LoggedEdit> edits, PositionEncoding encoding);
// One change holding the whole text.
json::Value did_change_full_params(std::string_view uri, std::uint64_t version,
                                   std::string_view text);
json::Value did_close_params(std::string_view uri);
// "text" only when the server asked for it.
json::Value did_save_params(std::string_view uri, std::optional<std::string_view> text);

}  // namespace vem::core::lsp
