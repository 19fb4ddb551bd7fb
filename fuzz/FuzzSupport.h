#pragma once
// What every harness shares: a quiet log, the shipped data folder, a scratch folder for anything the
// engine writes, and (for the harnesses that need the game) its types and headless modules.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Log lines off the console (unless TARNEL_FUZZ_LOG=1), the data folder in the source tree. Call once.
void QuietEngine();
// A private folder under the temporary one, removed at exit.
const std::string& ScratchDir();

// Prints what broke a property the harness checks, then aborts so libFuzzer keeps the input.
[[noreturn]] void Violation(const std::string& what);

}  // namespace fuzz
