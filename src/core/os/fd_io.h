#pragma once

// Whole reads and writes on an open descriptor, continued after signals and
// partial transfers, with the error value of the services library.

#include <string>
#include <string_view>

#include "core/error/core_error.h"
#include "core/os/unique_fd.h"

namespace vem::core::os {

// Every byte the descriptor still has to give.
Result<std::string> read_all(int fd);

// Every byte of the file at `path`. A read that fails part-way (a process
// whose /proc entry vanished, an I/O error) is an error value: the standard
// streams would throw from their iterators instead.
Result<std::string> read_file(const char* path);

// Writes all of the bytes; a write that makes no progress fails with
// "failed to write whole buffer".
Status write_all(int fd, std::string_view bytes);

// Flushes the file's data to the storage device.
Status flush_to_disk(int fd);

// Closes the descriptor now, reporting the failure that the destructor would
// drop.
Status close_reporting(UniqueFd fd);

}  // namespace vem::core::os
