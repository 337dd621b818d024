#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

/// The result screen of both score modes, pushed over the finished game: the
/// mode's title with the score, the best score, the highest combo, the pigs
/// cleared by colour and, after a record, the new-best badge. Everything it
/// shows comes from the store, and the per-game values are cleared once read.
/// Each way out (menu, retry, the back key) releases the finished game
/// beneath it. Every fourth result screen asks the host for an advertisement.
class Mode2OverLayer : public engine::Layer {
 public:
  static constexpr int kTitleTag = 1;
  static constexpr int kBestTag = 2;
  static constexpr int kComboTag = 3;
  /// The colour signs carry this tag plus their colour (1..5).
  static constexpr int kColourSignTag = 10;
  static constexpr int kNewBestTag = 20;

  static engine::Scene* scene();
  ENGINE_CREATE_FUNC(Mode2OverLayer)
  bool init() override;
  void keyBackClicked() override;

  void backPressed();
  /// "retry" is set; the level map after a level ("mode" 1), the lobby otherwise.
  void retryPressed();
  void sharePressed();

 private:
  /// The title with the score under it, the best and the highest combo.
  void addFigures(engine::Node* panel, bool timed);
  void addColourCounts(engine::Node* panel);
};
