#pragma once

// The written form of a floating-point number: the shortest decimal that reads back
// as the same double, laid out as nlohmann-json lays it out ("1.0", "0.001",
// "1e+21", "-0.0"). Shared by the writer and the reader's error texts.

#include <string>

namespace vem::core::json {

// Appends the form of a finite value to `out`.
void append_float_text(std::string& out, double value);

}  // namespace vem::core::json
