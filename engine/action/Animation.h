#pragma once

#include "engine/action/Action.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

#include <string>
#include <vector>

namespace engine {

class Sprite;

/// A list of sprite frames shown one after another, `delayPerUnit` seconds
/// each, `loops` times over. A frame name that the cache lacks keeps its slot
/// (the sprite shows nothing for that frame), so a missing picture never
/// changes the timing.
class Animation : public Ref {
 public:
  static Animation* create();
  /// Null frames are kept as empty slots.
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                           unsigned loops = 1);

  void addSpriteFrame(SpriteFrame* frame);
  /// Adds the cache's frame of that name (a missing one is logged once by the cache).
  void addSpriteFrameWithName(const std::string& frameName);
  /// Adds a frame showing the whole picture file.
  void addSpriteFrameWithFileName(const std::string& pictureFile);

  size_t getFrameCount() const { return frames_.size(); }
  /// The frame of slot `index` (null for a missing one) and the name it was added under.
  SpriteFrame* getFrame(size_t index) const { return frames_[index].frame.get(); }
  const std::string& getFrameName(size_t index) const { return frames_[index].name; }

  /// Seconds per frame; below zero counts as zero.
  void setDelayPerUnit(float seconds);
  float getDelayPerUnit() const { return delayPerUnit_; }
  /// Times the frames are played; zero counts as one.
  void setLoops(unsigned loops) { loops_ = loops > 0 ? loops : 1; }
  unsigned getLoops() const { return loops_; }
  /// When true, `Animate` puts the sprite's original frame back when it ends.
  void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
  bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
  /// frames × delay × loops, in seconds.
  float getDuration() const;

 private:
  Animation() = default;
  struct Slot {
    RefPtr<SpriteFrame> frame;
    std::string name;
  };
  std::vector<Slot> frames_;
  float delayPerUnit_ = 0;
  unsigned loops_ = 1;
  bool restoreOriginalFrame_ = false;
};

/// Plays an animation on a sprite: an interval action as long as the
/// animation. Frame k of the whole run (k = 0 .. frames × loops − 1) shows
/// from time k × delay on, so the first frame shows on the first step and
/// the last one stays at the end unless the animation restores the sprite's
/// original frame (then it is put back when the action ends). On a node that
/// is not a sprite it does nothing but wait (and logs it once).
class Animate : public ActionInterval {
 public:
  /// Null when `animation` is null.
  static Animate* create(Animation* animation);
  Animation* getAnimation() const { return animation_.get(); }

  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Animate* clone() const override;

 private:
  Animate() = default;
  void show(size_t slot);

  RefPtr<Animation> animation_;
  Sprite* sprite_ = nullptr;  // the target, while running
  RefPtr<SpriteFrame> originalFrame_;
  std::string originalName_;  // kept only when it is not the original frame's own name
  bool ownName_ = false;
  size_t shown_ = 0;
  bool hasShown_ = false;
  bool reportedNotSprite_ = false;
};

}  // namespace engine
