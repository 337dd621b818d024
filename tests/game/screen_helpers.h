#pragma once

// Helpers of the pause, settings and tutorial tests: the English pictures, and where a screen sent
// the player.

#include "engine/runtime/Device.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace testing_support {

/// Makes the device English for as long as it lives, so that screens pick their "_en" pictures.
class EnglishDevice {
 public:
  EnglishDevice() : before_(engine::Device::currentLanguage()) {
    engine::Device::setLanguage(engine::LanguageType::English);
  }
  ~EnglishDevice() { engine::Device::setLanguage(before_); }
  EnglishDevice(const EnglishDevice&) = delete;
  EnglishDevice& operator=(const EnglishDevice&) = delete;

 private:
  engine::LanguageType before_;
};

/// The class of the running scene's first layer.
inline std::string runningScreen() {
  engine::Scene* scene = engine::Director::shared().getRunningScene();
  if (!scene || scene->getChildren().empty()) return "<none>";
  return scene->getChildren().front()->className();
}

/// Where a screen sent the player: true when `screen` is running, or, while
/// that screen cannot be opened yet, when the flow was asked for it (and logged so).
inline ::testing::AssertionResult headedFor(const std::string& screen, const std::vector<std::string>& problems) {
  if (runningScreen() == screen) return ::testing::AssertionSuccess();
  std::string asked = "screen " + screen + " cannot be opened";
  if (std::find(problems.begin(), problems.end(), asked) != problems.end()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "running " << runningScreen() << ", and " << screen << " was not asked for";
}

}  // namespace testing_support
