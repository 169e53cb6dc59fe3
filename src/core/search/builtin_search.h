#pragma once

// The built-in search in files, used when no ripgrep is available: walks
// the project (or the scope paths) in parallel with the project's ignore
// rules and searches each regular file with the query matcher.

#include <chrono>
#include <filesystem>
#include <span>
#include <string>

#include "core/search/engine_shared.h"
#include "core/search/search_options.h"

namespace vem::core::search::builtin {

// Runs on the producer thread and returns the run's summary. Every file
// with matches goes through `shared.file`, every problem (a missing scope
// path, a walk error, an unreadable file) through `shared.problem`. Files
// larger than the options' limit, and files holding a zero byte, are
// skipped without a word.
Summary run(engine::Shared& shared, const std::filesystem::path& root, const SearchOptions& options,
            std::span<const std::string> extra_excludes,
            std::chrono::steady_clock::time_point start);

}  // namespace vem::core::search::builtin
