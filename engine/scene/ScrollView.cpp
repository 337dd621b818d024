#include "engine/scene/ScrollView.h"

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/services/Renderer.h"

#include <cmath>
#include <string>

namespace engine {
namespace {

constexpr Size kDefaultViewSize{200, 200};
const std::string kStepKey = "ScrollView.step";

// Reports nest at most this deep: the outer one and the one a delegate's own
// change causes. Deeper changes are applied silently.
constexpr int kMaxReportDepth = 2;

// A glide loses 5% of its speed every 1/60 s, whatever the frame rate.
constexpr float kReferenceFrame = 1.0f / 60.0f;
constexpr float kDecelerationPerFrame = 0.95f;
// Below this speed (points per second) a lift does not glide and a glide stops.
constexpr float kMinGlideSpeed = 20.0f;
// Weight of the newest frame in the smoothed finger speed; smoothing keeps one
// uneven frame of touch events from deciding the glide.
constexpr float kNewestSampleWeight = 0.6f;

Vec2 lerp(const Vec2& from, const Vec2& to, float t) { return from + (to - from) * t; }

}  // namespace

/// Glides the view's content offset from where it is to a target. It runs on
/// the view itself, so it pauses and stops with the view.
class ScrollViewAnimation : public ActionInterval {
 public:
  static ScrollViewAnimation* create(float seconds, const Vec2& to) {
    auto* animation = new ScrollViewAnimation();
    animation->initWithDuration(seconds);
    animation->to_ = to;
    animation->autorelease();
    return animation;
  }

  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    view_ = dynamic_cast<ScrollView*>(target);
    from_ = view_ ? view_->getContentOffset() : Vec2();
  }

  void update(float t) override {
    if (!view_) return;
    bool finished = t >= 1.0f;
    // The last step lands on the target itself, not on an interpolation of it.
    view_->animationStep(this, finished ? to_ : lerp(from_, to_, t), finished);
  }

  ScrollViewAnimation* clone() const override { return create(getDuration(), to_); }

 private:
  ScrollView* view_ = nullptr;
  Vec2 from_, to_;
};

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
  auto* view = new ScrollView();
  if (!view->initWithViewSize(viewSize, container)) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

bool ScrollView::init() { return initWithViewSize(kDefaultViewSize); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
  if (!Layer::init()) return false;
  setViewSize(viewSize);
  if (!container) container = Node::create();
  contentSizeGiven_ = false;
  setContainer(container);
  if (container_ != container) return false;
  setTouchEnabled(true);
  return true;
}

// --- Geometry ---------------------------------------------------------------

void ScrollView::setViewSize(const Size& size) {
  viewSize_ = size;
  Node::setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
  if (!container) {
    logProblem("ScrollView: ignored a null container");
    return;
  }
  if (container == container_) return;
  if (container->getParent()) {
    logProblem("ScrollView: ignored a container that already has a parent");
    return;
  }
  bool carrySize = contentSizeGiven_ && container_;
  Size carried = container_ ? container_->getContentSize() : Size();
  if (container_) removeChild(container_, true);
  container_ = container;
  container_->ignoreAnchorPointForPosition(false);
  container_->setAnchorPoint({0, 0});
  if (carrySize) container_->setContentSize(carried);
  addChild(container_);
}

void ScrollView::setContentSize(const Size& size) {
  // Layer::init sets a size before the container exists; that one is the node's own.
  if (!container_) {
    Node::setContentSize(size);
    return;
  }
  container_->setContentSize(size);
  contentSizeGiven_ = true;
}

const Size& ScrollView::getContentSize() const {
  return container_ ? container_->getContentSize() : Node::getContentSize();
}

Vec2 ScrollView::minContainerOffset() const {
  Size content = getContentSize();
  float width = content.width * container_->getScaleX();
  float height = content.height * container_->getScaleY();
  return {std::min(0.0f, viewSize_.width - width), viewSize_.height - height};
}

Vec2 ScrollView::maxContainerOffset() const { return {0.0f, std::max(0.0f, minContainerOffset().y)}; }

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
  Vec2 low = minContainerOffset(), high = maxContainerOffset();
  return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

Vec2 ScrollView::alongAxes(const Vec2& v) const {
  switch (direction_) {
    case ScrollViewDirection::None:
      return {};
    case ScrollViewDirection::Horizontal:
      return {v.x, 0};
    case ScrollViewDirection::Vertical:
      return {0, v.y};
    case ScrollViewDirection::Both:
      break;
  }
  return v;
}

Rect ScrollView::viewRectInWorld() const {
  return nodeToWorldTransform().applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height));
}

bool ScrollView::isShownOnStage() const {
  if (!isRunning()) return false;
  for (const Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

// --- Offset -----------------------------------------------------------------

Vec2 ScrollView::getContentOffset() const { return container_->getPosition(); }

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
  if (animated) {
    setContentOffsetInDuration(offset, kAnimationDuration);
    return;
  }
  // A delegate keeping its limits must not cut the glide it is answering.
  if (reportDepth_ == 0) {
    stopAnimatedScroll();
    stopDeceleration();
  }
  applyOffset(bounceable_ ? offset : clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
  stopAnimatedScroll();
  stopDeceleration();
  Vec2 target = bounceable_ ? offset : clampOffset(offset);
  if (seconds <= 0) {
    applyOffset(target);
    return;
  }
  animation_ = ScrollViewAnimation::create(seconds, target);
  runAction(animation_.get());
}

void ScrollView::animationStep(Action* animation, const Vec2& offset, bool finished) {
  if (animation_.get() != animation) return;
  if (finished) animation_.reset();
  applyOffset(offset);
}

void ScrollView::applyOffset(const Vec2& offset) {
  container_->setPosition(offset);
  contentOffsetChanged();
  if (!delegate_ || reportDepth_ >= kMaxReportDepth) return;
  RefPtr<ScrollView> keepAlive(this);  // the delegate may take the view off the stage
  ++reportDepth_;
  delegate_->scrollViewDidScroll(this);
  --reportDepth_;
}

void ScrollView::setZoomScale(float scale) {
  if (!(scale > 0)) {
    logProblem("ScrollView: ignored a zoom scale that is not positive");
    return;
  }
  // Zoom about the view's centre: the content point there stays there.
  float old = container_->getScale();
  Vec2 centre(viewSize_.width / 2, viewSize_.height / 2);
  Vec2 pinned = (centre - getContentOffset()) * (1.0f / old);
  container_->setScale(scale);
  if (delegate_ && reportDepth_ < kMaxReportDepth) {
    RefPtr<ScrollView> keepAlive(this);
    ++reportDepth_;
    delegate_->scrollViewDidZoom(this);
    --reportDepth_;
  }
  Vec2 offset = centre - pinned * scale;
  applyOffset(bounceable_ ? offset : clampOffset(offset));
}

float ScrollView::getZoomScale() const { return container_->getScale(); }

// --- Touches ----------------------------------------------------------------

bool ScrollView::isTrackingTouch(const Touch* touch) const { return tracking_ && touch && touch->getId() == touchId_; }

bool ScrollView::touchBegan(Touch* touch) {
  // One finger drives the view; a second one is left to others.
  if (tracking_ || !touch || !isShownOnStage()) return false;
  if (!viewRectInWorld().containsPoint(touch->getLocation())) return false;
  stopAnimatedScroll();
  stopDeceleration();
  tracking_ = true;
  touchId_ = touch->getId();
  touchMoved_ = false;
  touchStart_ = touchPoint_ = convertTouchToNodeSpace(touch);
  pendingDrag_ = {};
  velocity_ = {};
  startStepping();
  return true;
}

void ScrollView::touchMoved(Touch* touch) {
  if (!isTrackingTouch(touch)) return;
  Vec2 point = convertTouchToNodeSpace(touch);
  if (!touchMoved_) {
    if ((point - touchStart_).length() < kDragStartDistance) return;
    touchMoved_ = true;
  }
  // From the start point on the first move, so that the content stays under the finger.
  Vec2 delta = alongAxes(point - touchPoint_);
  touchPoint_ = point;
  if (delta == Vec2()) return;
  pendingDrag_ += delta;
  Vec2 offset = getContentOffset() + delta;
  applyOffset(bounceable_ ? offset : clampOffset(offset));
}

void ScrollView::touchEnded(Touch* touch) {
  if (isTrackingTouch(touch)) finishTouch(true);
}

void ScrollView::touchCancelled(Touch* touch) {
  if (isTrackingTouch(touch)) finishTouch(false);
}

void ScrollView::finishTouch(bool mayGlide) {
  tracking_ = false;
  Vec2 offset = getContentOffset();
  bool withinLimits = clampOffset(offset) == offset;
  if (mayGlide && touchMoved_ && withinLimits) {
    // Moves since the last frame count as one more frame of travel.
    if (pendingDrag_ != Vec2()) sampleVelocity(static_cast<float>(Director::shared().getAnimationInterval()));
    velocity_ = alongAxes(velocity_);
    if (velocity_.length() >= kMinGlideSpeed) {
      decelerating_ = true;
      startStepping();
      return;
    }
  }
  velocity_ = {};
  pendingDrag_ = {};
  settle();
}

void ScrollView::onExit() {
  // The dispatcher forgets the view on exit, so the held finger never ends here.
  tracking_ = false;
  Layer::onExit();
}

// --- Frame steps ------------------------------------------------------------

void ScrollView::startStepping() {
  if (!isScheduled(kStepKey)) schedule([this](float dt) { step(dt); }, kStepKey);
}

void ScrollView::step(float dt) {
  if (tracking_) {
    sampleVelocity(dt);
    return;
  }
  if (decelerating_) decelerate(dt);
  if (!decelerating_) unschedule(kStepKey);
}

void ScrollView::sampleVelocity(float dt) {
  if (dt <= 0) return;
  Vec2 sample = pendingDrag_ * (1.0f / dt);
  pendingDrag_ = {};
  velocity_ = velocity_ == Vec2() ? sample : velocity_ * (1.0f - kNewestSampleWeight) + sample * kNewestSampleWeight;
}

void ScrollView::decelerate(float dt) {
  Vec2 current = getContentOffset();
  Vec2 next = current + alongAxes(velocity_) * dt;
  velocity_ = velocity_ * std::pow(kDecelerationPerFrame, dt / kReferenceFrame);
  Vec2 clamped = clampOffset(next);
  bool pastLimit = clamped != next;
  if (!bounceable_) {
    if (clamped.x != next.x) velocity_.x = 0;
    if (clamped.y != next.y) velocity_.y = 0;
    next = clamped;
  }
  if (next != current) applyOffset(next);
  if (!decelerating_) return;  // the delegate stopped it
  // A delegate that held the content back (limits of its own) ends the glide on that axis.
  Vec2 after = getContentOffset();
  if (after.x != next.x) velocity_.x = 0;
  if (after.y != next.y) velocity_.y = 0;
  if (alongAxes(velocity_).length() < kMinGlideSpeed || (bounceable_ && pastLimit)) {
    stopDeceleration();
    settle();
  }
}

void ScrollView::stopDeceleration() {
  decelerating_ = false;
  velocity_ = {};
}

void ScrollView::stopAnimatedScroll() {
  if (!animation_) return;
  stopAction(animation_.get());
  animation_.reset();
}

void ScrollView::settle() {
  if (!bounceable_) return;
  Vec2 offset = getContentOffset();
  Vec2 target = clampOffset(offset);
  if (target != offset) setContentOffsetInDuration(target, kAnimationDuration);
}

// --- Drawing ----------------------------------------------------------------

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) {
  if (!isVisible()) return;
  if (!clipping_) {
    Layer::visit(renderer, parentTransform, parentOpacity);
    return;
  }
  AffineTransform world = nodeToParentTransform().concat(parentTransform);
  renderer.pushClip(world.applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height)));
  Layer::visit(renderer, parentTransform, parentOpacity);
  renderer.popClip();
}

}  // namespace engine
