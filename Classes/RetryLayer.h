#pragma once

#include "engine/scene/Layer.h"

/// The level failed screen, added over the level layer after its ending:
/// the targets and which were met, a failure banner, retry (back to the map,
/// which opens the level's start dialog again) and back to the map.
class RetryLayer : public engine::Layer {
 public:
  static constexpr int kPanelTag = 10;
  static constexpr int kRetryMenuTag = 30;
  static constexpr int kBackMenuTag = 31;

  ENGINE_CREATE_FUNC(RetryLayer)

  bool init() override;
  void keyBackClicked() override;
  void retryPressed();
  void backPressed();

 private:
  RetryLayer() = default;
};
