#pragma once

#include "engine/runtime/Touch.h"
#include "engine/scene/Sprite.h"

#include <string>

/// A booster toggle on the screens before play: a tap selects or deselects
/// booster `type` (1..3) and keeps the choice in the saved flag "props%d".
/// Takes touches at priority −130 while on the stage, without swallowing.
class PropsButton : public engine::Sprite, public engine::TargetedTouchDelegate {
 public:
  static constexpr int kTouchPriority = -130;
  static constexpr int kFrameTag = 100;

  static PropsButton* createWithSpriteFrameName(const std::string& frameName);

  void setType(int type) { type_ = type; }
  int getType() const { return type_; }
  bool isSelected() const { return selected_; }

  void onEnter() override;
  void onExit() override;
  bool touchBegan(engine::Touch* touch) override;

 private:
  PropsButton() = default;
  bool selected_ = false;
  int type_ = 0;
};
