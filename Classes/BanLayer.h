#pragma once

#include "engine/scene/Layer.h"

/// A full-screen touch blocker: while on the stage it claims and swallows
/// every touch before the menus (priority −129 against their −128). Modal
/// screens add one first and give their own buttons priority −130.
class BanLayer : public engine::Layer {
 public:
  static constexpr int kTouchPriority = -129;

  ENGINE_CREATE_FUNC(BanLayer)
  bool init() override;
  void onEnter() override;
  void onExit() override;
  bool touchBegan(engine::Touch* touch) override;
};
