/*
 * Builds timed lists of sprite frames and plays them on sprites. Playback turns the action's
 * progress into a slot number and hands that slot's frame and name to the sprite when the slot
 * changes. Starting records the sprite and its current look, which updates and stopping rely on;
 * stopping puts that look back if the animation asks for it, then lets go of both.
 */
#include "engine/action/Animation.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Summed frame times land a hair before a boundary; count them as on it.
constexpr double kBoundarySlack = 1e-4;

}  // namespace

Animation* Animation::create() {
  auto* animation = new Animation();
  animation->autorelease();
  return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
  Animation* animation = create();
  for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
  animation->setDelayPerUnit(delayPerUnit);
  animation->setLoops(loops);
  return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
  frames_.push_back({frame, frame ? frame->getName() : std::string()});
}

void Animation::addSpriteFrameWithName(const std::string& frameName) {
  // The requested name is stored even when the lookup gives null, so the slot still says which
  // frame it stands for.
  frames_.push_back({SpriteFrameCache::shared().spriteFrameByName(frameName), frameName});
}

void Animation::addSpriteFrameWithFileName(const std::string& pictureFile) {
  const TextureCache::Info& info = TextureCache::shared().textureForName(pictureFile);
  SpriteFrame* frame =
      info.valid() ? SpriteFrame::create(pictureFile, info.path, Rect(Vec2(), info.pixels), false, Vec2(), info.pixels)
                   : nullptr;
  frames_.push_back({frame, pictureFile});
}

void Animation::setDelayPerUnit(float seconds) { delayPerUnit_ = std::max(0.0f, seconds); }

float Animation::getDuration() const { return static_cast<float>(frames_.size() * loops_) * delayPerUnit_; }

Animate* Animate::create(Animation* animation) {
  if (!assertReport(animation != nullptr, "Animate of a null animation")) return nullptr;
  auto* animate = new Animate();
  animate->animation_ = animation;
  // The length is computed once, here, while `update` reads the frame count and loops afresh:
  // frames added later change which slot shows, not how long the action runs.
  animate->initWithDuration(animation->getDuration());
  animate->autorelease();
  return animate;
}

// The clone shares this `Animation`, so a later change to its frames or loops shows in both.
Animate* Animate::clone() const { return create(animation_.get()); }

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  // Without this reset, a second run beginning on the slot shown last would skip its first
  // display.
  hasShown_ = false;
  if (!sprite_) {
    if (!reportedNotSprite_) {
      logProblem("an animation was run on a " + (target ? target->className() : std::string("null node")) +
                 ", not a sprite; it shows nothing");
    }
    reportedNotSprite_ = true;
    return;
  }
  originalFrame_ = sprite_->displayFrame();
  // Most sprites show a frame under the frame's own name: then there is no
  // name to copy (and allocate) on every start.
  const std::string& name = sprite_->getDisplayName();
  // True only with a non-null original frame, which lets `stop` read the name through it.
  ownName_ = originalFrame_ && name == originalFrame_->getName();
  if (ownName_) {
    originalName_.clear();
  } else {
    originalName_ = name;
  }
}

void Animate::update(float t) {
  const size_t frames = animation_->getFrameCount();
  // Zero frames would make `total - 1` wrap around and `step % frames` divide by zero.
  if (!sprite_ || frames == 0) return;
  const size_t total = frames * animation_->getLoops();
  // With 4 frames and 2 loops, `total` is 8: t = 0.5 gives step 4, slot 0 of the second loop; t =
  // 1 gives 8, held to step 7, slot 3.
  const double position = std::floor(static_cast<double>(t) * static_cast<double>(total) + kBoundarySlack);
  const size_t step = std::min(total - 1, static_cast<size_t>(std::max(0.0, position)));
  show(step % frames);
}

void Animate::show(size_t slot) {
  if (hasShown_ && slot == shown_) return;
  hasShown_ = true;
  shown_ = slot;
  sprite_->setDisplayFrame(animation_->getFrame(slot), animation_->getFrameName(slot));
}

void Animate::stop() {
  if (sprite_ && animation_->getRestoreOriginalFrame()) {
    sprite_->setDisplayFrame(originalFrame_.get(), ownName_ ? originalFrame_->getName() : originalName_);
  }
  sprite_ = nullptr;
  originalFrame_ = nullptr;
  ActionInterval::stop();
}

}  // namespace engine
