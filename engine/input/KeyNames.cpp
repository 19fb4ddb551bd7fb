/*
 * Translates between key codes and their text names through one table indexed by the numeric value
 * of the code. KeyFromName searches it without regard to case and KeyName indexes it directly, so
 * both depend on the table keeping the exact order of KeyCode.
 */
#include <array>
#include <cctype>

#include "engine/input/Input.h"

namespace engine {

namespace {
constexpr size_t kCount = static_cast<size_t>(KeyCode::Count);

// In enumeration order; the names scene data, bindings and the console use.
// clang-format off
constexpr std::array<const char*, kCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Tab", "Backspace", "Delete",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Mouse0", "Mouse1", "Mouse2", "Mouse3", "Mouse4", "Mouse5", "Mouse6",
    "PadA", "PadB", "PadX", "PadY", "PadBack", "PadStart", "PadLeftShoulder", "PadRightShoulder",
    "PadLeftStick", "PadRightStick", "PadUp", "PadDown", "PadLeft", "PadRight",
};
// clang-format on
static_assert(kNames[kCount - 1] != nullptr, "every key code needs a name");

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
}  // namespace

// Typed by hand in scripts, so "leftshift" and "w" are accepted too.
KeyCode KeyFromName(std::string_view name) {
  // Starts at 1 to skip None, so the text "None" and an unknown name both end in the same
  // KeyCode::None.
  for (size_t i = 1; i < kCount; ++i)
    if (SameIgnoringCase(name, kNames[i])) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

// A value outside the table gives "None" instead of reading past the end; a negative one turns
// into a huge size_t and takes the same path.
const char* KeyName(KeyCode key) {
  const auto i = static_cast<size_t>(key);
  return i < kCount ? kNames[i] : kNames[0];
}

}  // namespace engine
