#pragma once

#include <charconv>

namespace engine {

/// Reads a floating-point number as `std::from_chars` does (no leading white
/// space, no '+', '.' as the decimal point whatever the locale), on every
/// standard library: some lack the floating-point overloads, and then the C
/// library's reader does the work under the same rules.
std::from_chars_result parseReal(const char* first, const char* last, double& value);
std::from_chars_result parseReal(const char* first, const char* last, float& value);

/// Writes the shortest text that reads back as exactly `value`, as
/// `std::to_chars` does with no format given.
std::to_chars_result formatShortest(char* first, char* last, double value);
std::to_chars_result formatShortest(char* first, char* last, float value);

/// The C-library forms of the above, used where the standard library lacks
/// them; built everywhere so that they are tested against the standard ones.
namespace portable {
std::from_chars_result parseReal(const char* first, const char* last, double& value);
std::from_chars_result parseReal(const char* first, const char* last, float& value);
std::to_chars_result formatShortest(char* first, char* last, double value);
std::to_chars_result formatShortest(char* first, char* last, float value);
}  // namespace portable

}  // namespace engine
