#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

/// The continue offer, pushed over a level whose moves or time ran out with
/// targets unmet (the level stays alive underneath): which targets were met,
/// what a continue gives, three booster slots and the coins. Continue pays 5
/// coins plus the chosen boosters and returns to the level ("go_on"); end
/// returns to it too, which then plays its ending ("no_go_on"). When the
/// coins fall short nothing is charged and the offer says so.
class GameLoseLayer : public engine::Layer {
 public:
  static constexpr int kPanelTag = 10;
  static constexpr int kOfferTag = 11;
  static constexpr int kFirstSlotTag = 21;
  static constexpr int kContinueMenuTag = 30;
  static constexpr int kEndMenuTag = 31;
  static constexpr int kContinuePrice = 5;

  ENGINE_CREATE_FUNC(GameLoseLayer)
  static engine::Scene* scene();

  bool init() override;
  void onEnter() override;
  void onExit() override;

  void continuePressed();
  void endPressed();

 private:
  GameLoseLayer() = default;
};
