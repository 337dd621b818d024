/*
 * Checks the two converters between UTF-8 and UTF-16 against fixed expected texts. Valid text has
 * to survive both directions, while malformed input in either encoding has to come out with U+FFFD
 * in place of the bad units.
 */
#include "platform/android/JniText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using android::utf16FromUtf8;
using android::utf8FromUtf16;

struct TextCase {
  const char* name;
  std::string utf8;
  std::u16string utf16;
};

// Texts that must cross both ways unchanged.
TEST(JniText, ValidTextsRoundTrip) {
  // The text with a NUL is built with an explicit length, since a plain literal would end at the
  // NUL.
  const TextCase cases[] = {
      {"empty", "", u""},
      {"ascii", "rank 12", u"rank 12"},
      {"nul inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"chinese", "我正在玩#Snoutdash#.请关注", u"我正在玩#Snoutdash#.请关注"},
      {"emoji (a surrogate pair each)", "🐷🎉", u"🐷🎉"},
      {"last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"two-byte", "é", u"é"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf16FromUtf8(c.utf8), c.utf16);
    EXPECT_EQ(utf8FromUtf16(c.utf16), c.utf8);
  }
}

// Bytes that are not UTF-8 become one U+FFFD per bad byte, and the text around them survives.
TEST(JniText, MalformedUtf8BecomesReplacementCharacters) {
  const TextCase cases[] = {
      {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
      {"cut-off sequence at the end", "a\xE7\x8C", u"a\uFFFD\uFFFD"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"beyond the last code point", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid lead byte", "\xFFok", u"\uFFFDok"},
  };
  // One direction only: U+FFFD cannot be turned back into the bytes it replaced.
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf16FromUtf8(c.utf8), c.utf16);
  }
}

TEST(JniText, LoneSurrogatesBecomeReplacementCharacters) {
  // A high surrogate with no low one after it. The expected "b" is a separate literal, or the \xBD
  // escape would take it in as another hex digit.
  EXPECT_EQ(utf8FromUtf16(std::u16string(u"a") + char16_t(0xD83D) + u"b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(utf8FromUtf16(std::u16string(1, char16_t(0xDC16))), "\xEF\xBF\xBD");
  EXPECT_EQ(utf8FromUtf16(std::u16string(u"x") + char16_t(0xD83D)), "x\xEF\xBF\xBD");
}

}  // namespace
