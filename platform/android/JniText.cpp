/*
 * Converts text between UTF-8 and UTF-16 and carries it over JNI. Towards the host, newHostString
 * runs utf16FromUtf8, which takes code points from decodeOne and splits the large ones into
 * surrogate pairs. Back from the host, textOf copies the string's units through utf8FromUtf16,
 * which joins pairs and writes bytes with appendUtf8. Malformed input costs a replacement
 * character and decoding goes on, so neither conversion reports failure.
 */
#include "platform/android/JniText.h"

namespace android {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the code point starting at `at`, moving `at` past it; a malformed
// sequence yields U+FFFD and skips one byte, so decoding always advances.
char32_t decodeOne(std::string_view utf8, size_t& at) {
  const auto lead = static_cast<unsigned char>(utf8[at]);
  size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;  // the least value that needs this many bytes (overlong forms are malformed)
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, smallest = kFirstSupplementary;
  } else {
    ++at;
    return kReplacement;
  }
  // Tested before the loop reads ahead, since the text may end inside a sequence: with E2 as the
  // last byte, length is 3 and at + 3 passes the end.
  if (at + length > utf8.size()) {
    ++at;
    return kReplacement;
  }
  for (size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(utf8[at + i]);
    if (!isContinuation(byte)) {
      ++at;
      return kReplacement;
    }
    value = (value << 6) | (byte & 0x3F);
  }
  // The value is checked after assembly because the lead byte alone can't show these cases. C0 80
  // gives 0, below 0x80, so it is overlong; ED A0 80 gives D800, a surrogate. One byte is skipped,
  // and the leftover continuation bytes then fail as leads, so C0 80 becomes two U+FFFD.
  if (value < smallest || value > kLastCodePoint || (value >= kFirstSurrogate && value <= kLastSurrogate)) {
    ++at;
    return kReplacement;
  }
  at += length;
  return value;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < kFirstSupplementary) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::u16string utf16FromUtf8(std::string_view utf8) {
  std::u16string out;
  // Enough for the worst case: one byte yields at most one unit, and a four-byte sequence yields
  // two.
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    char32_t c = decodeOne(utf8, at);
    if (c < kFirstSupplementary) {
      out += static_cast<char16_t>(c);
    } else {
      // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give D83D and its lower ten,
      // 0x200, give DE00.
      c -= kFirstSupplementary;
      out += static_cast<char16_t>(kFirstSurrogate + (c >> 10));
      out += static_cast<char16_t>(kFirstLowSurrogate + (c & 0x3FF));
    }
  }
  return out;
}

std::string utf8FromUtf16(std::u16string_view utf16) {
  std::string out;
  // Three bytes a unit is the worst case, as a surrogate pair takes four bytes for its two units.
  out.reserve(utf16.size() * 3);
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    // A high surrogate is joined only when a low one follows, and the bounds test must come before
    // that read. The second unit is then skipped, or it would be read again as a lone surrogate.
    if (c >= kFirstSurrogate && c < kFirstLowSurrogate && i + 1 < utf16.size() && utf16[i + 1] >= kFirstLowSurrogate &&
        utf16[i + 1] <= kLastSurrogate) {
      c = kFirstSupplementary + ((c - kFirstSurrogate) << 10) + (utf16[i + 1] - kFirstLowSurrogate);
      ++i;
    } else if (c >= kFirstSurrogate && c <= kLastSurrogate) {
      c = kReplacement;
    }
    appendUtf8(out, c);
  }
  return out;
}

jstring newHostString(JNIEnv* env, std::string_view utf8) {
  std::u16string utf16 = utf16FromUtf8(utf8);
  static_assert(sizeof(jchar) == sizeof(char16_t));
  // The length is passed explicitly, so a NUL inside the text doesn't end the string.
  return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
}

std::string textOf(JNIEnv* env, jstring text) {
  if (!text) return {};
  const jsize length = env->GetStringLength(text);
  const jchar* chars = env->GetStringChars(text, nullptr);
  if (!chars) return {};  // out of memory: the host has an exception pending for its caller
  // The host's characters need not end in a NUL, so the length bounds the view. The text is copied
  // out before the release, after which chars must not be read.
  std::string out = utf8FromUtf16({reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length)});
  env->ReleaseStringChars(text, chars);
  return out;
}

}  // namespace android
