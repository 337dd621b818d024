#pragma once

#include "engine/data/Value.h"
#include "engine/scene/Layer.h"

/// The start dialog over the level map: the level's number, the stars and
/// best score reached so far, its targets, three booster slots, the coins,
/// play and back. It slides in from above. Play pays for the chosen boosters
/// and starts the level of "current_level"; when the coins fall short it
/// charges nothing and says so.
class BeginLayer : public engine::Layer {
 public:
  static constexpr int kSlidingLayerTag = 10;
  static constexpr int kStarFrameTag = 11;
  static constexpr int kPanelTag = 12;
  static constexpr int kFirstSlotTag = 21;
  static constexpr int kPlayMenuTag = 30;
  static constexpr int kBackMenuTag = 31;
  static constexpr int kBanTag = 999;
  static constexpr float kSlideSeconds = 0.5f;

  ENGINE_CREATE_FUNC(BeginLayer)

  bool init() override;
  void onEnter() override;
  void onExit() override;

  /// Slides `node` (the sliding layer) into place.
  void boardMove(engine::Node* node);
  void playPressed();
  void backPressed();

 private:
  BeginLayer() = default;
  void addBestScore(engine::Node* board, int best, float starFrameY, float starFrameHeight);
  void addStars(engine::Node* starFrame, int best, const engine::Value& target);
  void addBoosterSlots(engine::Node* board);
};
