/*
 * Converts between floating-point values and text, through charconv where the library has the
 * floating-point overloads and through strtod and snprintf elsewhere. The portable reader first
 * scans how far a number reaches and passes only that stretch to strtod. The portable writer tries
 * growing precision until the text reads back as the same value, then weighs plain against
 * exponent notation. The portable functions are compiled in both cases, and the preprocessor only
 * picks what the public ones call.
 */
#include "engine/base/RealText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

// libstdc++ and recent libc++ have the floating-point overloads; the libc++ of
// some WebAssembly toolchains declares them deleted.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define ENGINE_HAS_REAL_CHARCONV 1
#else
#define ENGINE_HAS_REAL_CHARCONV 0
#endif

namespace engine {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Ignores ASCII case in the input only, so `word` must be given in lower case.
bool startsWithWord(const char* first, const char* last, const char* word) {
  size_t length = std::strlen(word);
  if (static_cast<size_t>(last - first) < length) return false;
  for (size_t i = 0; i < length; ++i) {
    char c = first[i] >= 'A' && first[i] <= 'Z' ? static_cast<char>(first[i] - 'A' + 'a') : first[i];
    if (c != word[i]) return false;
  }
  return true;
}

// How far a decimal number in from_chars' general format reaches: an optional
// '-', digits with one optional point, an optional exponent; or inf, infinity, nan.
const char* scanReal(const char* first, const char* last) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  // The longer word comes first; otherwise "infinity" would match "inf" and leave "inity" unread.
  for (const char* word : {"infinity", "inf", "nan"}) {
    if (startsWithWord(p, last, word)) return p + std::strlen(word);
  }
  bool anyDigit = false;
  while (p < last && isDigit(*p)) ++p, anyDigit = true;
  if (p < last && *p == '.') {
    ++p;
    while (p < last && isDigit(*p)) ++p, anyDigit = true;
  }
  // A lone "-" or "." is no number; returning `first` tells the caller that nothing matched.
  if (!anyDigit) return first;
  // The exponent is taken only if a digit follows it. In "1e+" the scan ends after the 1 and
  // leaves "e+" to the caller, as p moves on only once that digit is seen.
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* exponent = p + 1;
    if (exponent < last && (*exponent == '+' || *exponent == '-')) ++exponent;
    if (exponent < last && isDigit(*exponent)) {
      p = exponent;
      while (p < last && isDigit(*p)) ++p;
    }
  }
  return p;
}

// Writes `value` only on success. An out-of-range number still reports where its text ends, so the
// caller can step over it.
template <typename Real>
std::from_chars_result parseWithCLibrary(const char* first, const char* last, Real& value) {
  const char* end = scanReal(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  // The C reader would skip spaces and take hexadecimal; it only ever sees what was scanned.
  std::string text(first, end);
  // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would be
  // mistaken for a new one.
  errno = 0;
  char* stop = nullptr;
  double parsed = std::strtod(text.c_str(), &stop);
  if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
  // The second test catches what fits a double but not Real: "1e39" parses as a finite double and
  // becomes infinite as a float.
  const bool outOfRange = errno == ERANGE || (std::isfinite(parsed) && !std::isfinite(static_cast<Real>(parsed)));
  if (outOfRange) return {end, std::errc::result_out_of_range};
  value = static_cast<Real>(parsed);
  return {end, std::errc{}};
}

// The fewest significant digits that read back as the same value.
template <typename Real>
std::to_chars_result formatWithCLibrary(char* first, char* last, Real value, int mostDigits) {
  char buffer[64];
  int length = 0;
  // NaN needs its own branch: it equals nothing, itself included, so the read-back test below
  // could not succeed.
  if (std::isnan(value)) {
    length = std::snprintf(buffer, sizeof buffer, "%s", std::signbit(value) ? "-nan" : "nan");
  } else if (std::isinf(value)) {
    length = std::snprintf(buffer, sizeof buffer, "%s", value < 0 ? "-inf" : "inf");
  } else {
    int digits = 1;
    for (; digits <= mostDigits; ++digits) {
      length = std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
      // Compares as Real, not double, so the float 0.1 stops at "0.1" instead of needing the
      // digits of its double expansion.
      if (static_cast<Real>(std::strtod(buffer, nullptr)) == value) break;
    }
    // %g turns 100 into 1e+02; like to_chars, take the plain form when it is no longer.
    if (std::memchr(buffer, 'e', static_cast<size_t>(std::max(length, 0)))) {
      const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(value)))));
      // Room for the largest double in plain form, which has 309 digits before the point.
      char fixed[400];
      // Keeps the same significant digits in plain form. For 100, found with one digit, the
      // exponent is 2 and decimals is clamped from -2 to 0. The min covers a loop that ended
      // without a break, leaving digits one past mostDigits.
      const int decimals = std::max(0, std::min(digits, mostDigits) - 1 - exponent);
      const int fixedLength = std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
      // A tie goes to the plain form: 1200000 is as long as 1.2e+06 and is written plainly, while
      // 100000 stays 1e+05, one character shorter.
      if (fixedLength > 0 && fixedLength <= length && fixedLength < static_cast<int>(sizeof buffer) &&
          static_cast<Real>(std::strtod(fixed, nullptr)) == value) {
        std::memcpy(buffer, fixed, static_cast<size_t>(fixedLength) + 1);
        length = fixedLength;
      }
    }
  }
  // Checked before copying, so a range that is too small is left untouched. No terminating zero is
  // written; the returned pointer marks the end.
  if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, buffer, static_cast<size_t>(length));
  return {first + length, std::errc{}};
}

}  // namespace

#if ENGINE_HAS_REAL_CHARCONV
std::from_chars_result parseReal(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result parseReal(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
std::to_chars_result formatShortest(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::to_chars_result formatShortest(char* first, char* last, float value) { return std::to_chars(first, last, value); }
#else
std::from_chars_result parseReal(const char* first, const char* last, double& value) {
  return portable::parseReal(first, last, value);
}
std::from_chars_result parseReal(const char* first, const char* last, float& value) {
  return portable::parseReal(first, last, value);
}
std::to_chars_result formatShortest(char* first, char* last, double value) {
  return portable::formatShortest(first, last, value);
}
std::to_chars_result formatShortest(char* first, char* last, float value) {
  return portable::formatShortest(first, last, value);
}
#endif

namespace portable {
std::from_chars_result parseReal(const char* first, const char* last, double& value) {
  return parseWithCLibrary(first, last, value);
}
std::from_chars_result parseReal(const char* first, const char* last, float& value) {
  return parseWithCLibrary(first, last, value);
}
std::to_chars_result formatShortest(char* first, char* last, double value) {
  // 17 significant digits are enough for any finite double to read back exactly, and 9 do the same
  // for a float.
  return formatWithCLibrary(first, last, value, 17);
}
std::to_chars_result formatShortest(char* first, char* last, float value) {
  return formatWithCLibrary(first, last, value, 9);
}
}  // namespace portable

}  // namespace engine
