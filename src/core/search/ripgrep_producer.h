#pragma once

// The producer of a search in files when ripgrep is available: runs `rg`
// with JSON output on the project, reads its output into files through the
// JSON reader, collects its standard error on the thread "search-stderr",
// and turns the way it ended into the run's outcome. A stop of the run
// kills it.

#include <chrono>
#include <filesystem>
#include <span>
#include <string>

#include "core/search/engine_shared.h"
#include "core/search/search_options.h"

namespace vem::core::search::engine {

// Output is read in pieces of this size; a line longer than the limit is
// skipped; standard error is kept up to its limit and the rest dropped.
inline constexpr std::size_t kOutputPiece = 256 * 1024;
inline constexpr std::size_t kLineLimit = 16 * 1024 * 1024;
inline constexpr std::size_t kStderrLimit = 64 * 1024;

// Runs on the producer thread and returns the run's summary.
Summary run_ripgrep(Shared& shared, const std::filesystem::path& root, const SearchOptions& options,
                    std::span<const std::string> extra_excludes,
                    const std::filesystem::path& ripgrep,
                    std::chrono::steady_clock::time_point start);

}  // namespace vem::core::search::engine
