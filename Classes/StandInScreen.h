#pragma once

#include "engine/scene/Layer.h"

#include <functional>
#include <string>

namespace engine {
class Scene;
}

/// A plain screen that shows its name and one button, for the screens of the
/// game that are still to come. The button's action leads back into play.
class StandInScreen : public engine::Layer {
 public:
  static constexpr int kButtonPriority = -130;

  /// Builds the screen: a dimmed backdrop that blocks touches, the title and a button.
  bool initWithTitle(const std::string& title, const std::string& buttonText, std::function<void()> action);

  /// A scene holding a fresh level game of "current_level" (or the running scene's if it cannot be built).
  static void playCurrentLevel();
};
