#include "engine/data/XmlText.h"

#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

/// One character of UTF-8 text: its code point and length in bytes. When the
/// bytes are not UTF-8, `valid` is false and `length` covers the longest start
/// of a sequence that could have been one (at least one byte), so that a cut
/// sequence becomes one replacement character.
struct Decoded {
  char32_t codePoint = 0;
  size_t length = 1;
  bool valid = false;
};

Decoded decodeAt(std::string_view text, size_t at) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1, true};
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return {};
  }
  char32_t codePoint = lead & (0xFF >> (length + 1));
  for (size_t i = 1; i < length; ++i) {
    if (at + i >= text.size()) return {0, i, false};
    unsigned char next = byte(at + i);
    if (i == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF)) return {0, i, false};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return {codePoint, length, true};
}

bool isXmlChar(char32_t c) {
  return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

std::string hex(uint32_t value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
  return buffer;
}

}  // namespace

std::string xmlTextProblem(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    Decoded c = decodeAt(text, at);
    if (!c.valid) {
      return "it is not valid UTF-8 (byte 0x" + hex(static_cast<unsigned char>(text[at]), 2) + " at " +
             std::to_string(at) + ")";
    }
    if (!isXmlChar(c.codePoint)) {
      std::string what = c.codePoint < 0x20 ? "the control character" : "the character";
      return "it holds " + what + " U+" + hex(c.codePoint, 4) + " at byte " + std::to_string(at) +
             ", which XML cannot hold";
    }
    at += c.length;
  }
  return "";
}

void appendXmlText(std::string& out, std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    Decoded c = decodeAt(text, at);
    if (!c.valid || !isXmlChar(c.codePoint)) {
      out += kReplacement;
    } else if (c.codePoint == '&') {
      out += "&amp;";
    } else if (c.codePoint == '<') {
      out += "&lt;";
    } else if (c.codePoint == '>') {
      out += "&gt;";
    } else if (c.codePoint == '\r') {
      out += "&#13;";  // XML readers turn a raw CR into LF; the reference keeps it
    } else {
      out.append(text.substr(at, c.length));
    }
    at += c.length;
  }
}

std::string printable(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    Decoded c = decodeAt(text, at);
    if (c.valid && isXmlChar(c.codePoint)) {
      out.append(text.substr(at, c.length));
    } else {
      for (size_t i = 0; i < c.length; ++i) out += "\\x" + hex(static_cast<unsigned char>(text[at + i]), 2);
    }
    at += c.length;
  }
  return out;
}

}  // namespace engine
