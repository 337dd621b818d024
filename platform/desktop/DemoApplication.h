#pragma once

#include "engine/runtime/Application.h"
#include "engine/scene/Layer.h"

#include <vector>

namespace desktop {

/// A small scene of the engine's own: a coloured background, a row of pigs
/// that fingers (or the mouse) can drag about, and a title. It runs while the
/// game's classes are not built in, and shows that drawing, touches and the
/// back key work. Missing pictures leave coloured squares in the pigs' place.
class DemoLayer : public engine::Layer {
 public:
  /// The z-order of the background; pieces and the title sit above it.
  static constexpr int kBackgroundZ = -1;
  static constexpr int kTitleTag = 1;
  /// Pieces carry tags from here on, one per pig colour.
  static constexpr int kFirstPieceTag = 100;
  static constexpr int kPieceCount = 5;

  ENGINE_CREATE_FUNC(DemoLayer)
  bool init() override;

  bool touchBegan(engine::Touch* touch) override;
  void touchMoved(engine::Touch* touch) override;
  void touchEnded(engine::Touch* touch) override;
  void touchCancelled(engine::Touch* touch) override;
  /// The back key ends the demo.
  void keyBackClicked() override;

 private:
  engine::Node* pieceAt(engine::Vec2 point) const;

  std::vector<engine::Node*> pieces_;  // children of this layer, not owned here
  engine::Node* dragged_ = nullptr;
  int topZ_ = 0;
};

/// The engine's demo as an application: start-up runs a scene of `DemoLayer`.
class DemoApplication : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override;
};

}  // namespace desktop
