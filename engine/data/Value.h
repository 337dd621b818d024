#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Value;

/// An ordered list of values (a property-list `array`).
using ValueVector = std::vector<Value>;
/// A dictionary of values by key (a property-list `dict`), sorted by key. The
/// transparent comparator lets callers look up with a `std::string_view`.
using ValueMap = std::map<std::string, Value, std::less<>>;

/// One property-list value: null, bool, integer, real, string, array or
/// dictionary. Values own their contents and copy deeply.
///
/// The `as...` accessors never throw and never fail: a value of another type is
/// converted when a sensible conversion exists and reads as zero, false or empty
/// otherwise. Lookups of missing keys or indices return a shared null value, so
/// chains such as `root.at("target").at("score").asInt()` are always safe.
class Value {
 public:
  enum class Type { Null, Bool, Integer, Real, String, Array, Dictionary };

  Value() = default;
  Value(bool b) : data_(b) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) Value(T i) : data_(static_cast<int64_t>(i)) {}
  Value(double d) : data_(d) {}
  Value(const char* s) : data_(std::string(s ? s : "")) {}
  Value(std::string_view s) : data_(std::string(s)) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(ValueVector v) : data_(std::move(v)) {}
  Value(ValueMap m) : data_(std::move(m)) {}

  Type type() const { return static_cast<Type>(data_.index()); }
  bool isNull() const { return type() == Type::Null; }
  bool isNumber() const { return type() == Type::Integer || type() == Type::Real; }
  bool isString() const { return type() == Type::String; }
  bool isArray() const { return type() == Type::Array; }
  bool isDictionary() const { return type() == Type::Dictionary; }

  /// Integers and reals are true when not zero; the texts "true"/"yes" (any
  /// case) and non-zero numeric texts are true; everything else is false.
  bool asBool() const;
  /// Reals are truncated toward zero; numeric text (leading white space and a
  /// sign allowed, e.g. " -3", "12", "4.5") reads as its number; text that does
  /// not start with a number reads 0; bools read 0 or 1. Values beyond the
  /// 32-bit range are clamped to it.
  int asInt() const;
  /// As `asInt`, with the full 64-bit range.
  int64_t asInt64() const;
  /// Numbers as they are, numeric text as its number, bools as 0 or 1, else 0.
  float asFloat() const;
  double asDouble() const;
  /// Strings as they are; numbers in their shortest exact decimal form ("3",
  /// "0.5", "-12"); bools as "true"/"false"; null, arrays and dictionaries as "".
  std::string asString() const;
  /// The dictionary, or a shared empty one when this is not a dictionary.
  const ValueMap& asValueMap() const;
  /// The array, or a shared empty one when this is not an array.
  const ValueVector& asValueVector() const;

  /// The value under `key` of a dictionary; a shared null value when this is
  /// not a dictionary or has no such key. The reference lives as long as this
  /// value is not changed.
  const Value& at(std::string_view key) const;
  const Value& operator[](std::string_view key) const { return at(key); }
  /// The element at `index` of an array; a shared null value when out of range.
  const Value& at(size_t index) const;

  /// The number of elements of an array or entries of a dictionary, else 0.
  size_t size() const;

  bool operator==(const Value& other) const;

  /// The shared null value returned by failed lookups.
  static const Value& null();

 private:
  // The order of the alternatives follows `Type`.
  std::variant<std::monostate, bool, int64_t, double, std::string, ValueVector, ValueMap> data_;
};

/// The name of a type as used in property lists and log lines ("integer", "dict"...).
std::string_view typeName(Value::Type type);

}  // namespace engine
