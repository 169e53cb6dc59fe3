#pragma once

// File-system steps relative to open directories, shared by the instance and
// the sweep. Everything the sweep examines or removes is reached from a
// directory it holds open, one name at a time and never through a symbolic
// link, so that a link planted in the runtime directory cannot send it
// anywhere else. Internal to the runtime module.

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "core/os/unique_fd.h"

namespace vem::core::runtime {

using TextResult = std::expected<void, std::string>;

// Success when the metadata describes a directory of the effective user with
// no permission bits for group or others; otherwise the short reason.
TextResult private_meta(const struct stat& meta);

// Opens the directory `name` inside `dir` for listing, refusing a symbolic
// link; sets errno on failure.
os::UniqueFd open_dir_at(int dir, const char* name);

// The type of a listed entry: the listing's own answer when it gives one,
// else the entry's metadata, never following a link.
std::expected<std::filesystem::file_type, std::string> entry_type(int dir, const char* name,
                                                                  unsigned char d_type);

// Calls visit with each entry's name and listed type, "." and ".." left out,
// until visit returns false. Returns the text of a failed listing.
std::optional<std::string> for_each_entry(
    int dir, const std::function<bool(const char* name, unsigned char d_type)>& visit);

// Removes the resource folder `name` inside `parent`: the plain files in it,
// then the folder. Never descends: a directory inside makes it fail.
TextResult remove_resource_dir_at(int parent, const char* name);

}  // namespace vem::core::runtime
