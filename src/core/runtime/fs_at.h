#pragma once

// File-system steps relative to open directories, shared by the instance and
// the sweep. Everything the sweep examines or removes is reached from a
// directory it holds open, one name at a time and never through a symbolic
// link, so that a link planted in the runtime directory cannot send it
// anywhere else. Internal to the runtime module.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "core/error/core_error.h"
#include "core/os/unique_fd.h"

namespace vem::core::runtime {

// Failures carry CoreError::Io for a failed system call and CoreError::Other
// with a short reason otherwise. The sweep's report and the root's refusals
// show them as reason_text words them.

// The words a report shows for a failure: the system's description for a
// failed system call ("No such file or directory (os error 2)"), else the
// error's own text.
std::string reason_text(const CoreError& error);

// Success when the metadata describes a directory of the effective user with
// no permission bits for group or others; otherwise the short reason.
Status private_meta(const struct stat& meta);

// Opens the directory `name` inside `dir` for listing, refusing a symbolic
// link; sets errno on failure.
os::UniqueFd open_dir_at(int dir, const char* name);

// The type of a listed entry: the listing's own answer when it gives one,
// else the entry's metadata, never following a link.
Result<std::filesystem::file_type> entry_type(int dir, const char* name, unsigned char d_type);

// Calls visit with each entry's name and listed type, "." and ".." left out,
// until visit returns false. Fails when the listing fails.
Status for_each_entry(int dir,
                      const std::function<bool(const char* name, unsigned char d_type)>& visit);

// Removes the resource folder `name` inside `parent`: the plain files in it,
// then the folder. Never descends: a directory inside makes it fail.
Status remove_resource_dir_at(int parent, const char* name);

}  // namespace vem::core::runtime
