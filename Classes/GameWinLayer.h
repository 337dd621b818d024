#pragma once

#include "engine/scene/Layer.h"

#include <string>

namespace engine {
class Scene;
}

/// The level won screen: the level, the stars earned one after the other
/// with sparks and sounds, the score, a new-best animation. It unlocks the
/// next level, grants the coin bonus of every tenth level the first time it
/// is reached, and offers next level, share and back to the map; the buttons
/// answer only once the stars have been shown.
class GameWinLayer : public engine::Layer {
 public:
  static constexpr int kPanelTag = 10;
  static constexpr int kStarFrameTag = 11;
  static constexpr int kBonusTag = 12;
  static constexpr int kNewBestTag = 13;
  static constexpr int kButtonsTag = 20;  ///< next level 20, share 21, back 22
  static constexpr int kBonusCoins = 2;

  ENGINE_CREATE_FUNC(GameWinLayer)
  static engine::Scene* scene();

  bool init() override;
  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;

  /// The star animation has ended: the buttons answer from now on.
  void chageState();
  void showStar1(engine::Node* star);
  void showStar2(engine::Node* star);
  void showStar(engine::Node* star);
  void nextLevel();
  void sharePressed();
  void backPressed();
  bool isReady() const { return ready_; }

  /// The analytics event that reports `continues` bought ("Level_GoOn_0",
  /// "Level_GoOn_1-50", …, "Level_GoOn_451-500", "Level_GoOn_500+").
  static std::string goOnBucket(int continues);

 private:
  GameWinLayer() = default;
  void grantBonusAndUnlock(int level, int currentLevel);
  int addStars(engine::Node* starFrame, int currentLevel);
  void addNewBest(engine::Node* panel);
  void addScore(engine::Node* panel);
  void addButtons(engine::Node* panel, int currentLevel);
  void showStarWith(engine::Node* star, const char* particles, bool lastStar);
  /// Leaving for the map: the second part is shown once it is open.
  void showSecondPartWhenOpen();

  bool ready_ = false;
};
