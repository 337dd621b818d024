/*
 * Converts a stored value to the type a caller asks for and looks up children without failing on a
 * wrong type. Numeric reads of text go through parseLeadingNumber, which keeps integers apart from
 * reals so that large ones lose no digits. asInt narrows the result of asInt64, and asFloat that
 * of asDouble, so each pair shares one set of conversion rules. Failed lookups return references
 * to shared static objects.
 */
#include "engine/data/Value.h"

#include "engine/base/RealText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace engine {
namespace {

// The number a text starts with, C-library style: leading white space and a
// sign are allowed, anything after the number is ignored. Integers keep their
// full 64-bit precision; texts with a fraction or exponent read as reals.
struct ParsedNumber {
  // Tells which field to read: integer is meaningful only when this is true, while real is filled
  // in both cases.
  bool isInteger = false;
  int64_t integer = 0;
  double real = 0;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::optional<ParsedNumber> parseLeadingNumber(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && isSpace(text[start])) ++start;
  // from_chars accepts '-' but not '+'.
  if (start < text.size() && text[start] == '+') {
    ++start;
    // Without this check "+-5" would read as -5, because the plus is already skipped and the
    // parser accepts a minus.
    if (start < text.size() && text[start] == '-') return std::nullopt;
  }
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();

  ParsedNumber number;
  auto realResult = engine::parseReal(first, last, number.real);
  if (realResult.ec == std::errc::invalid_argument) return std::nullopt;
  // For "1e999" this yields infinity, which asInt64 then clamps to its maximum. The digits are
  // copied into a string because strtod needs a terminating zero, which a view does not guarantee.
  if (realResult.ec == std::errc::result_out_of_range) {
    // strtod gives the C-library answer for overflow (±HUGE_VAL) and underflow (0).
    number.real = std::strtod(std::string(first, realResult.ptr).c_str(), nullptr);
  }
  int64_t integer = 0;
  auto intResult = std::from_chars(first, last, integer);
  // The integer counts only if it ends where the real did. "12" ends at the same place in both and
  // is an integer; for "4.5" the integer stops after "4", so the real is kept.
  // "99999999999999999999" overflows int64_t and also stays real.
  if (intResult.ec == std::errc{} && intResult.ptr == realResult.ptr) {
    number.isInteger = true;
    number.integer = integer;
  }
  return number;
}

int64_t truncateToInt64(double d) {
  // NaN must be caught first: it fails both comparisons below and would reach the cast, which is
  // undefined for it. -2^63 itself fits, hence the strict comparison on the low side.
  if (std::isnan(d)) return 0;
  // 2^63 is exact in double; anything at or beyond it clamps.
  constexpr double kLimit = 9223372036854775808.0;
  if (d >= kLimit) return std::numeric_limits<int64_t>::max();
  if (d < -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

// Only `a` is lowered, and only its ASCII letters, so `b` must be given in lower case.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string formatReal(double d) {
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
  char buffer[64];
  auto result = engine::formatShortest(buffer, buffer + sizeof buffer, d);
  return std::string(buffer, result.ptr);
}

}  // namespace

bool Value::asBool() const {
  switch (type()) {
    case Type::Bool:
      return std::get<bool>(data_);
    case Type::Integer:
      return std::get<int64_t>(data_) != 0;
    case Type::Real:
      return std::get<double>(data_) != 0.0;
    case Type::String: {
      std::string_view text = trimmed(std::get<std::string>(data_));
      if (equalsIgnoringCase(text, "true") || equalsIgnoringCase(text, "yes")) return true;
      auto number = parseLeadingNumber(text);
      if (!number) return false;
      // "0.5" is true because the real is tested untruncated; "0.0" is false, and "2 apples" is
      // true through its leading 2.
      return number->isInteger ? number->integer != 0 : number->real != 0.0;
    }
    default:
      return false;
  }
}

int64_t Value::asInt64() const {
  switch (type()) {
    case Type::Bool:
      return std::get<bool>(data_) ? 1 : 0;
    case Type::Integer:
      return std::get<int64_t>(data_);
    case Type::Real:
      return truncateToInt64(std::get<double>(data_));
    case Type::String: {
      auto number = parseLeadingNumber(std::get<std::string>(data_));
      if (!number) return 0;
      // Taking the integer directly keeps 9007199254740993 exact, which a double would round;
      // "1e3" goes through the real and gives 1000.
      return number->isInteger ? number->integer : truncateToInt64(number->real);
    }
    default:
      return 0;
  }
}

int Value::asInt() const {
  int64_t wide = asInt64();
  // The range check comes before the cast, so 3000000000 gives 2147483647 rather than a wrapped
  // negative number.
  if (wide > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (wide < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(wide);
}

double Value::asDouble() const {
  switch (type()) {
    case Type::Bool:
      return std::get<bool>(data_) ? 1.0 : 0.0;
    case Type::Integer:
      return static_cast<double>(std::get<int64_t>(data_));
    case Type::Real:
      return std::get<double>(data_);
    case Type::String: {
      auto number = parseLeadingNumber(std::get<std::string>(data_));
      if (!number) return 0.0;
      return number->isInteger ? static_cast<double>(number->integer) : number->real;
    }
    default:
      return 0.0;
  }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

std::string Value::asString() const {
  switch (type()) {
    case Type::Bool:
      return std::get<bool>(data_) ? "true" : "false";
    case Type::Integer:
      return std::to_string(std::get<int64_t>(data_));
    case Type::Real:
      return formatReal(std::get<double>(data_));
    case Type::String:
      return std::get<std::string>(data_);
    default:
      return "";
  }
}

const ValueMap& Value::asValueMap() const {
  // Static, so the returned reference stays valid after the call and a caller can loop over it
  // directly.
  static const ValueMap kEmpty;
  const auto* map = std::get_if<ValueMap>(&data_);
  return map ? *map : kEmpty;
}

const ValueVector& Value::asValueVector() const {
  static const ValueVector kEmpty;
  const auto* vector = std::get_if<ValueVector>(&data_);
  return vector ? *vector : kEmpty;
}

const Value& Value::at(std::string_view key) const {
  const auto* map = std::get_if<ValueMap>(&data_);
  // Returning null rather than failing lets lookups be chained: at() on that null value ends here
  // again.
  if (!map) return null();
  auto it = map->find(key);
  return it == map->end() ? null() : it->second;
}

const Value& Value::at(size_t index) const {
  const auto* vector = std::get_if<ValueVector>(&data_);
  if (!vector || index >= vector->size()) return null();
  return (*vector)[index];
}

// Strings count as 0 too, whatever their length.
size_t Value::size() const {
  if (const auto* vector = std::get_if<ValueVector>(&data_)) return vector->size();
  if (const auto* map = std::get_if<ValueMap>(&data_)) return map->size();
  return 0;
}

// The variant compares the held type first, so integer 1 differs from real 1.0 and from true. A
// real NaN is unequal even to itself.
bool Value::operator==(const Value& other) const { return data_ == other.data_; }

const Value& Value::null() {
  // Built on first use, so it is ready even for callers that run during static initialisation.
  static const Value kNull;
  return kNull;
}

std::string_view typeName(Value::Type type) {
  switch (type) {
    case Value::Type::Null:
      return "null";
    case Value::Type::Bool:
      return "bool";
    case Value::Type::Integer:
      return "integer";
    case Value::Type::Real:
      return "real";
    case Value::Type::String:
      return "string";
    case Value::Type::Array:
      return "array";
    case Value::Type::Dictionary:
      return "dict";
  }
  // Reached only by a number cast to Type that matches no enumerator. With no default label above,
  // compilers can warn when a new type lacks a name.
  return "unknown";
}

}  // namespace engine
