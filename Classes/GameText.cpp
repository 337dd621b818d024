/*
 * Cuts number labels from a picture whose first cell is '0'; later characters follow in code
 * order.
 */
#include "GameText.h"

namespace {
constexpr const char* kNumberFont = "number.png";
constexpr unsigned kDigitWidth = 23;
constexpr unsigned kDigitHeight = 32;
}  // namespace

engine::LabelAtlas* numberLabel(const std::string& text) {
  return engine::LabelAtlas::create(text, kNumberFont, kDigitWidth, kDigitHeight, '0');
}
