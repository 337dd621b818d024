#include "engine/data/XmlText.h"

#include <cstdio>

namespace engine {
namespace {

bool isXmlControl(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

std::string hexByte(unsigned char c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X", c);
  return buffer;
}

}  // namespace

std::string xmlTextProblem(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (isXmlControl(c)) {
      return "it holds the control character U+00" + hexByte(c) + " at byte " + std::to_string(i) +
             ", which XML cannot hold";
    }
  }
  return "";
}

std::string printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (isXmlControl(byte)) {
      out += "\\x" + hexByte(byte);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace engine
