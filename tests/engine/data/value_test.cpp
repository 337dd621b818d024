/*
 * Checks the Value type on its own, without reading a file: what each stored type gives when asked
 * for another, how lookups behave when something is missing, and what counts as equal. The common
 * rule is that a question with no good answer gets a neutral one, such as zero, empty text, an
 * empty container or null, so callers can chain lookups and conversions without checking each
 * step.
 */
#include "engine/data/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// One row of the table: a value and what each conversion must return for it. asFloat has no
// column, as its result is checked against asDouble narrowed to float.
struct ConversionCase {
  const char* label;
  Value value;
  bool asBool;
  int asInt;
  double asDouble;
  std::string asString;
};

TEST(Value, ConvertsBetweenTypesWithoutThrowing) {
  const double kNan = std::numeric_limits<double>::quiet_NaN();
  // The conversions of one value needn't agree. "TRUE" is true as a bool but 0 as a number, NaN is
  // true but reads 0 as an int, and 0.1 is true although it truncates to 0. Numbers too large for
  // an int stop at its limit instead of wrapping.
  const ConversionCase cases[] = {
      {"null", Value(), false, 0, 0.0, ""},
      {"true", Value(true), true, 1, 1.0, "true"},
      {"false", Value(false), false, 0, 0.0, "false"},
      {"integer", Value(42), true, 42, 42.0, "42"},
      {"negative integer", Value(-7), true, -7, -7.0, "-7"},
      {"zero", Value(0), false, 0, 0.0, "0"},
      {"real truncates toward zero", Value(2.9), true, 2, 2.9, "2.9"},
      {"negative real truncates toward zero", Value(-2.9), true, -2, -2.9, "-2.9"},
      {"whole real prints without a fraction", Value(3.0), true, 3, 3.0, "3"},
      {"shortest exact decimal", Value(0.1), true, 0, 0.1, "0.1"},
      {"real beyond int range clamps", Value(1e12), true, std::numeric_limits<int>::max(), 1e12, "1e+12"},
      {"nan reads 0", Value(kNan), true, 0, kNan, "nan"},
      {"numeric text", Value("12"), true, 12, 12.0, "12"},
      {"padded negative text", Value(" -3"), true, -3, -3.0, " -3"},
      {"plus sign", Value("+5"), true, 5, 5.0, "+5"},
      {"fractional text", Value("4.75"), true, 4, 4.75, "4.75"},
      {"text with trailing junk reads its number", Value("12abc"), true, 12, 12.0, "12abc"},
      {"text that is not a number", Value("abc"), false, 0, 0.0, "abc"},
      {"empty text", Value(""), false, 0, 0.0, ""},
      {"zero text is false", Value("0"), false, 0, 0.0, "0"},
      {"true text", Value("TRUE"), true, 0, 0.0, "TRUE"},
      {"yes text", Value("yes"), true, 0, 0.0, "yes"},
      {"int64 text clamps for asInt", Value("9999999999"), true, std::numeric_limits<int>::max(), 9999999999.0,
       "9999999999"},
      {"array", Value(ValueVector{Value(1)}), false, 0, 0.0, ""},
      {"dictionary", Value(ValueMap{{"a", Value(1)}}), false, 0, 0.0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asInt(), c.asInt);
    // NaN is unequal even to itself, so the equality checks below would fail on a correct result.
    if (std::isnan(c.asDouble)) {
      EXPECT_TRUE(std::isnan(c.value.asDouble()));
    } else {
      EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
      EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
    }
    EXPECT_EQ(c.value.asString(), c.asString);
  }
}

TEST(Value, KeepsFullIntegerPrecision) {
  const int64_t big = 9007199254740993;  // 2^53 + 1: not representable as a double
  EXPECT_EQ(Value(big).asInt64(), big);
  // Text has to be parsed as an integer directly; by way of a double it would come out one lower.
  EXPECT_EQ(Value("9007199254740993").asInt64(), big);
  EXPECT_EQ(Value(big).asString(), "9007199254740993");
  // uint8_t is normally an alias of unsigned char, yet it must be stored as a number and not as a
  // bool or text.
  EXPECT_EQ(Value(uint8_t{200}).type(), Value::Type::Integer);
  // Converting an out-of-range double to an integer is undefined in C++, so the limit has to be
  // applied before the cast.
  EXPECT_EQ(Value(-1e300).asInt64(), std::numeric_limits<int64_t>::min());
}

TEST(Value, LookupsOfMissingThingsReadAsNull) {
  Value level(ValueMap{
      {"mode", Value(1)},
      {"target", Value(ValueMap{{"score", Value(1500)}})},
      {"alpha", Value(ValueVector{Value(3), Value(4)})},
  });
  EXPECT_EQ(level.at("target").at("score").asInt(), 1500);
  EXPECT_EQ(level["target"]["score"].asInt(), 1500);
  EXPECT_EQ(level.at("alpha").at(size_t{1}).asInt(), 4);
  EXPECT_EQ(level.at("alpha").size(), 2u);

  EXPECT_TRUE(level.at("missing").isNull());
  // Looking into a null gives null again, by key or by index, so a chain may run on past the first
  // missing step.
  EXPECT_TRUE(level.at("missing").at("deeper").at(size_t{3}).isNull());
  // Two elements have the indices 0 and 1, so 2 is the first one out of range.
  EXPECT_TRUE(level.at("alpha").at(size_t{2}).isNull());
  EXPECT_TRUE(level.at("mode").at("not a dict").isNull());
  EXPECT_TRUE(level.at(size_t{0}).isNull()) << "a dictionary has no indices";

  // Asking a number for a container gives an empty one, so a loop over it simply does nothing.
  EXPECT_TRUE(level.at("mode").asValueMap().empty());
  EXPECT_TRUE(level.at("mode").asValueVector().empty());
  EXPECT_EQ(level.asValueMap().size(), 3u);
}

TEST(Value, ComparesDeeply) {
  // The first two trees are built separately, so they are equal only if the contents are compared;
  // the third differs in its innermost text alone.
  Value a(ValueMap{{"list", Value(ValueVector{Value(1), Value("x")})}});
  Value b(ValueMap{{"list", Value(ValueVector{Value(1), Value("x")})}});
  Value c(ValueMap{{"list", Value(ValueVector{Value(1), Value("y")})}});
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a == c);
  EXPECT_FALSE(Value(1) == Value(1.0)) << "integers and reals are different types";
  EXPECT_EQ(engine::typeName(Value::Type::Dictionary), "dict");
}

}  // namespace
