#pragma once
// The text form of the saved-game files: values end with "|", fields are joined by "@". Numbers are
// written the same way whatever the user's locale, and read back with "." or ",".
#include <string>
#include <string_view>
#include <vector>

namespace SaveText {

inline constexpr char kValueEnd = '|';
inline constexpr char kFieldSeparator = '@';

// A 32-bit float in the general format with at most 7 significant digits: 57.5, 12.34568, 1E+07, 1E-06.
// A value that is not finite cannot be read back, so NaN is written 0 and infinities the largest float.
std::string Number(float value);
// A text as a value: "|" and "@" would cut the file apart, so they become "_".
std::string Text(std::string_view text);

// Parts between separators; n separators give n + 1 parts (the trailing empty part included).
std::vector<std::string_view> Split(std::string_view text, char separator);

// Whole-text numbers only; "," counts as the decimal point. False on anything else.
bool ReadFloat(std::string_view text, float& out);
// A number that is a whole value within the range of int (as floats write them, "1E+07" too).
bool ReadInt(std::string_view text, int& out);

}  // namespace SaveText
