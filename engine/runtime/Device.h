#pragma once

namespace engine {

enum class LanguageType { English, Chinese, Other };

/// What the device tells about itself. The platform sets it at start-up.
class Device {
 public:
  static LanguageType currentLanguage();
  static void setLanguage(LanguageType language);
  /// The game's rule: English pictures for English, Chinese ones for every other language.
  static bool isEnglish() { return currentLanguage() == LanguageType::English; }
};

}  // namespace engine
