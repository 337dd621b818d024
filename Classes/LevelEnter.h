#pragma once

#include "ScreenKit.h"

#include <string>

class EnterDelegate;

/// A level node on the level map. A tap on an unlocked node (one that
/// `kMovedPoints` or more of finger travel did not turn into a drag) makes
/// its level the current one and asks the delegate to open the start
/// dialog. Takes touches at priority 0 without swallowing them, so the map
/// still scrolls under the finger.
class LevelEnter : public kit::TouchSprite {
 public:
  /// Finger travel, in whole points along either axis, that makes a touch a drag.
  static constexpr int kMovedPoints = 4;

  /// A node showing the sheet frame `frameName`; null when there is no such frame.
  static LevelEnter* createWithSpriteFrameName(const std::string& frameName);

  void setLevel(int level) { level_ = level; }
  int getLevel() const { return level_; }
  /// The delegate is not owned.
  void setDelegate(EnterDelegate* delegate) { delegate_ = delegate; }
  EnterDelegate* getDelegate() const { return delegate_; }

  bool touchBegan(engine::Touch* touch) override;
  void touchMoved(engine::Touch* touch) override;
  void touchEnded(engine::Touch* touch) override;

 private:
  LevelEnter() = default;
  engine::Vec2 inParent(const engine::Touch* touch) const;

  engine::Vec2 start_;
  bool moved_ = false;
  int level_ = 0;
  EnterDelegate* delegate_ = nullptr;
};
