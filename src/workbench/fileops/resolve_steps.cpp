#include "workbench/fileops/resolve_steps.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "core/fileops/project_paths.h"
#include "core/fileops/sibling_names.h"
#include "core/unicode/case_mapping.h"

namespace vem::workbench::fileops {
namespace {

namespace cf = core::fileops;

std::string lower_name(std::string_view text) {
  return core::unicode::to_lower(text);
}

bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto low = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
           return low(x) == low(y);
         });
}

bool unsaved_at_or_below(std::span<const DocumentFacts> documents, std::string_view folder) {
  return std::any_of(documents.begin(), documents.end(), [&](const DocumentFacts& document) {
    return document.unsaved_or_deleted && cf::is_within(document.path, folder);
  });
}

}  // namespace

core::Result<Decided> decide_steps(const cf::Plan& plan, std::span<const std::uint8_t> decisions,
                                   const std::filesystem::path& target_dir,
                                   std::span<const DocumentFacts> documents) {
  Decided decided;
  std::set<std::string> taken;
  for (const cf::PlannedItem& item : plan.items) {
    if (!item.collision) taken.insert(lower_name(cf::name_of(item.destination)));
  }
  std::vector<std::string> replaced;  // lower-cased entries in the way already replaced
  for (std::size_t i = 0; i < plan.items.size(); ++i) {
    const cf::PlannedItem& item = plan.items[i];
    if (!item.collision) {
      decided.resolved.steps.push_back({item.source, item.destination});
      continue;
    }
    const cf::Collision& collision = *item.collision;
    std::uint8_t answer = i < decisions.size() ? decisions[i] : kUndecided;
    if (answer == kUndecided) answer = static_cast<std::uint8_t>(CollisionAnswer::Skip);
    if (answer == static_cast<std::uint8_t>(CollisionAnswer::Replace) &&
        unsaved_at_or_below(documents, collision.existing)) {
      answer = static_cast<std::uint8_t>(CollisionAnswer::Skip);
    }
    const std::string name = cf::name_of(item.destination);
    switch (static_cast<CollisionAnswer>(answer)) {
      case CollisionAnswer::KeepBoth: {
        core::Result<std::string> free = cf::free_name(target_dir, name, item.is_folder, taken);
        if (!free) return std::unexpected(free.error());
        taken.insert(lower_name(*free));
        decided.resolved.steps.push_back({item.source, cf::join(plan.target, *free)});
        break;
      }
      case CollisionAnswer::Replace: {
        const std::string& existing = collision.existing;
        bool own = existing.empty() || collision.with_planned;
        for (const cf::PlannedItem& other : plan.items) {
          if (cf::is_within(other.source, existing)) own = true;
        }
        const std::string lowered = lower_name(existing);
        if (std::find(replaced.begin(), replaced.end(), lowered) != replaced.end()) own = true;
        if (own) {
          decided.refused.push_back(
              {item.source,
               fmt::format("\"{}\" cannot be replaced: it is part of this operation", existing)});
          break;
        }
        replaced.push_back(lowered);
        decided.resolved.trash.push_back(existing);
        decided.resolved.steps.push_back({item.source, cf::join(plan.target, name)});
        break;
      }
      default:
        decided.resolved.skipped.push_back(item.source);
        break;
    }
  }
  // A step may not land on an unsaved document that is not its own.
  std::vector<cf::Step> kept;
  for (cf::Step& step : decided.resolved.steps) {
    const auto blocking =
        std::find_if(documents.begin(), documents.end(), [&](const DocumentFacts& document) {
          return document.unsaved_or_deleted && cf::is_within(document.path, step.to) &&
                 !cf::is_within(document.path, step.from);
        });
    if (blocking == documents.end()) {
      kept.push_back(std::move(step));
      continue;
    }
    decided.refused.push_back(
        {step.from,
         fmt::format("{} is open with unsaved changes or as deleted; save or close it first",
                     blocking->path)});
    const std::string to = lower_name(step.to);
    std::erase_if(decided.resolved.trash,
                  [&](const std::string& entry) { return lower_name(entry) == to; });
  }
  decided.resolved.steps = std::move(kept);
  return decided;
}

void drop_steps_into_untrashed(std::vector<cf::Step>& steps,
                               std::span<const std::pair<std::string, std::string>> trash_failures,
                               std::vector<cf::Refused>& refused) {
  if (trash_failures.empty()) return;
  std::vector<cf::Step> kept;
  for (cf::Step& step : steps) {
    const auto failed = std::find_if(
        trash_failures.begin(), trash_failures.end(),
        [&](const auto& failure) { return ascii_equal_ignoring_case(failure.first, step.to); });
    if (failed == trash_failures.end()) {
      kept.push_back(std::move(step));
      continue;
    }
    refused.push_back(
        {step.from, fmt::format("\"{}\" could not be moved to the trash ({}); nothing was replaced",
                                step.to, failed->second)});
  }
  steps = std::move(kept);
}

}  // namespace vem::workbench::fileops
