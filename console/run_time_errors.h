#pragma once

namespace rideo {

// The run-time errors a fatal report names, each written once.
namespace RunTimeError {
inline constexpr const char* IllegalFunctionCall = "Illegal function call";
inline constexpr const char* Overflow = "Overflow";
inline constexpr const char* DivisionByZero = "Division by zero";
} // namespace RunTimeError
} // namespace rideo
