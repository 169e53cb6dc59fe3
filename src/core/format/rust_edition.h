#pragma once

// The edition of a Rust package, read from its "Cargo.toml" for the
// "{rust_edition}" placeholder of the rustfmt command.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vem::core::format::rust_edition {

struct Given {
  std::string edition;  // four digits
  friend bool operator==(const Given&, const Given&) = default;
};
struct Inherited {
  friend bool operator==(const Inherited&, const Inherited&) = default;
};
struct Missing {
  friend bool operator==(const Missing&, const Missing&) = default;
};
using EditionEntry = std::variant<Given, Inherited, Missing>;

inline constexpr std::string_view kDefaultEdition = "2021";

// What one section ("[package]" or "[workspace.package]") of a manifest says.
EditionEntry edition_in(const std::filesystem::path& manifest, std::string_view section);

// The edition for a document in `folder`: the nearest package that states
// one decides, searching up to the project root; "2021" when none does.
std::string edition_for(const std::filesystem::path& folder, const std::filesystem::path& root);

}  // namespace vem::core::format::rust_edition
