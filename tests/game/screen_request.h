#pragma once

// Where a screen sent the player: the screen now running, or, while that
// screen is still a stand-in that cannot be opened, the flow's request for it.

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace testing_support {

/// The class of the running scene's first layer.
inline std::string runningScreen() {
  engine::Scene* scene = engine::Director::shared().getRunningScene();
  if (!scene || scene->getChildren().empty()) return "<none>";
  return scene->getChildren().front()->className();
}

/// True when `screen` is running, or the flow was asked for it and logged that it cannot be opened yet.
inline ::testing::AssertionResult headedFor(const std::string& screen, const std::vector<std::string>& problems) {
  if (runningScreen() == screen) return ::testing::AssertionSuccess();
  std::string asked = "screen " + screen + " cannot be opened";
  if (std::find(problems.begin(), problems.end(), asked) != problems.end()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "running " << runningScreen() << ", and " << screen << " was not asked for";
}

}  // namespace testing_support
