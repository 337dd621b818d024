/*
 * Runs the portable number reader and writer through tables of cases, checking the error code, the
 * value or text, and the place where each stopped. Both return a ptr and an ec, as std::from_chars
 * and std::to_chars do, so a result is judged by how many characters were used as well as by what
 * they gave.
 */
#include "engine/base/RealText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <system_error>

namespace {

// consumed is checked for failures too, but value only when error is empty.
struct ReadCase {
  const char* text;
  double value;     // what the text reads as
  size_t consumed;  // characters taken
  std::errc error;
};

// The C-library reader must follow from_chars' rules: no leading space or '+',
// '.' as the point, stop at the first character that is not part of the number.
TEST(RealTextTest, PortableReaderFollowsFromCharsRules) {
  // An incomplete tail is left unread: "3e" gives 3 and takes one character, and "0x10" gives 0
  // and stops at the x. A number out of range is still taken whole, so "1e999" consumes five
  // characters.
  const ReadCase cases[] = {
      {"1.5", 1.5, 3, std::errc{}},
      {"-0.25xyz", -0.25, 5, std::errc{}},
      {"3e2", 300.0, 3, std::errc{}},
      {"3e", 3.0, 1, std::errc{}},
      {".5", 0.5, 2, std::errc{}},
      {"7.", 7.0, 2, std::errc{}},
      {"inf", INFINITY, 3, std::errc{}},
      {" 1", 0, 0, std::errc::invalid_argument},
      {"+1", 0, 0, std::errc::invalid_argument},
      {"0x10", 0.0, 1, std::errc{}},
      {"abc", 0, 0, std::errc::invalid_argument},
      {"", 0, 0, std::errc::invalid_argument},
      {"1e999", 0, 5, std::errc::result_out_of_range},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    // result.ptr points into this string, so it has to live until the offset is computed.
    const std::string text = c.text;
    double value = 0;
    auto result = engine::portable::parseReal(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, c.error);
    EXPECT_EQ(static_cast<size_t>(result.ptr - text.data()), c.consumed);
    if (c.error == std::errc{}) {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST(RealTextTest, PortableFloatReaderRefusesWhatAFloatCannotHold) {
  // Fits a double but exceeds the largest float, about 3.4e38. The type of value picks the float
  // reader.
  const std::string text = "1e50";
  float value = 2.0f;
  auto result = engine::portable::parseReal(text.data(), text.data() + text.size(), value);
  EXPECT_EQ(result.ec, std::errc::result_out_of_range);
  EXPECT_EQ(value, 2.0f);  // left as it was
}

// The shortest form that reads back: 0.1f is "0.1", not 0.100000001490116.
TEST(RealTextTest, PortableWriterGivesTheShortestRoundTrip) {
  struct WriteCase {
    double value;
    bool asFloat;
    const char* text;
  };
  // Exponents have at least two digits, and 0.0001 stays plain where 0.00001 turns into 1e-05.
  const WriteCase cases[] = {
      {0.1, true, "0.1"},         {0.1, false, "0.1"},    {1.0 / 3, false, "0.3333333333333333"},
      {1.5, true, "1.5"},         {-2.0, false, "-2"},    {1e21, false, "1e+21"},
      {100.0, false, "100"},      {1e-5, false, "1e-05"}, {0.0001, false, "0.0001"},
      {123456.0, true, "123456"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.text);
    char buffer[64];
    auto result = c.asFloat
                      ? engine::portable::formatShortest(buffer, buffer + sizeof buffer, static_cast<float>(c.value))
                      : engine::portable::formatShortest(buffer, buffer + sizeof buffer, c.value);
    ASSERT_EQ(result.ec, std::errc{});
    // The text ends at result.ptr; no terminating zero is relied on.
    EXPECT_EQ(std::string(buffer, result.ptr), c.text);
  }
}

TEST(RealTextTest, WriterRefusesABufferTooSmall) {
  char buffer[2];
  // "0.125" needs five characters and the buffer has two.
  auto result = engine::portable::formatShortest(buffer, buffer + sizeof buffer, 0.125);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
}

}  // namespace
