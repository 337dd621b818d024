#pragma once

#include "engine/scene/Label.h"

#include <cstdio>
#include <string>

/// The printf-style names the game builds ("pig_animt%d_1.png", "level%d.plist").
template <typename... Args>
std::string formatted(const char* pattern, Args... args) {
  char text[128];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

/// A label in the game's digit font: "number.png", cells of 23 × 32 points from "0".
engine::LabelAtlas* numberLabel(const std::string& text);
inline engine::LabelAtlas* numberLabel(int number) { return numberLabel(std::to_string(number)); }
