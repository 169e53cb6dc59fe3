#pragma once

// The member templates of ConfigStore that turn records into per-user files and
// back, through the JSON layer. Included by the code that loads or saves a record.

#include <optional>
#include <string>
#include <utility>

#include "core/config/config_store.h"
#include "core/json/read.h"
#include "core/json/write.h"

namespace vem::core::config {

template <typename T>
T ConfigStore::load(std::string_view name) const {
  std::optional<std::string> text = read_for_load(name);
  if (!text) return T{};
  Result<T> record = json::read<T>(*text);
  if (!record) {
    preserve_invalid(name, record.error());
    return T{};
  }
  return std::move(*record);
}

template <typename T>
Status ConfigStore::save(std::string_view name, const T& record) const {
  return write_text(name, json::write(record), SaveKind::Plain);
}

template <typename T>
Status ConfigStore::save_private(std::string_view name, const T& record) const {
  return write_text(name, json::write(record), SaveKind::Private);
}

}  // namespace vem::core::config
