#pragma once

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {

class ScrollView;

/// Hears about a scroll view's movements. Not owned by the view.
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  /// Called after every change of the content offset: set in code, dragged,
  /// decelerating or animated (once per frame while animating).
  virtual void scrollViewDidScroll(ScrollView* view) = 0;
  /// Called after every change of the zoom scale.
  virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

/// The axes along which a finger scrolls the content.
enum class ScrollViewDirection { None, Horizontal, Vertical, Both };

/// A window of `viewSize` points onto a larger container node that a finger drags.
///
/// The content offset is the container's position in the view's space: (0, 0)
/// puts the container's bottom-left corner at the view's bottom-left corner;
/// negative values show parts further up or to the right. The offset stays
/// between `minContainerOffset()` and `maxContainerOffset()` (0, 0) unless the
/// view bounces: then a drag may carry it past a limit, and it settles back
/// with a short animation when the finger lifts.
///
/// Touches: the view is a targeted touch delegate (touch enabled from the
/// start, priority 0, not swallowing, so that nodes inside the content still
/// see the touch). It claims one finger at a time that begins inside its view
/// rectangle in world space. The content follows the finger once it has moved
/// `kDragStartDistance` points; after the lift it glides on with the speed of
/// the last moves, slowing every frame, and stops at the limits. Steps run on
/// the scheduler, so they pause with the director.
///
/// Reports: the delegate hears of every offset change. A change the delegate
/// makes from inside `scrollViewDidScroll` is applied and reported once more;
/// changes made inside that nested report are applied without a further
/// report, so a delegate that keeps the offset within limits of its own always
/// settles and never recurses without end.
///
/// Drawing: children are clipped to the view rectangle (`pushClip`/`popClip`).
/// The container is a child of the view and owned by it.
class ScrollView : public Layer {
 public:
  /// How far a finger must move, in points, before a touch becomes a drag.
  static constexpr float kDragStartDistance = 4.0f;
  /// Length in seconds of `setContentOffset(offset, true)` and of settling back.
  static constexpr float kAnimationDuration = 0.15f;

  ENGINE_CREATE_FUNC(ScrollView)
  /// A view of `viewSize` points around `container` (a fresh node when null).
  static ScrollView* create(const Size& viewSize, Node* container = nullptr);
  bool init() override;
  bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

  // --- Geometry ---------------------------------------------------------
  /// The size of the visible window in points (also the node's own content size).
  void setViewSize(const Size& size);
  const Size& getViewSize() const { return viewSize_; }
  /// Replaces the container (the old one is removed and cleaned up). The new
  /// one is anchored at its bottom-left corner. When a content size was set
  /// on the view before, the new container takes it; otherwise the view
  /// scrolls over the container's own size.
  void setContainer(Node* container);
  Node* getContainer() const { return container_; }
  /// Sets the size of the scrolled content (the container's content size).
  void setContentSize(const Size& size) override;
  /// The size of the scrolled content. Through a `Node` pointer the view
  /// answers its own size, which is the view size.
  const Size& getContentSize() const;

  // --- Offset -----------------------------------------------------------
  /// Moves the content. Without bouncing the offset is first clamped to the
  /// limits. Animated, it glides there in `kAnimationDuration` seconds. A
  /// change made outside a delegate report stops a glide in progress.
  void setContentOffset(const Vec2& offset, bool animated = false);
  /// Glides to `offset` in `seconds`, telling the delegate every frame; ends
  /// exactly on `offset`.
  void setContentOffsetInDuration(const Vec2& offset, float seconds);
  Vec2 getContentOffset() const;
  /// The lowest allowed offset: the view size minus the scaled content size.
  /// When the content is shorter than the view it stays pinned to the view's
  /// top; when it is narrower, to the view's left edge.
  Vec2 minContainerOffset() const;
  /// The highest allowed offset, (0, 0) unless the content is shorter than the view.
  Vec2 maxContainerOffset() const;

  /// Scales the container and tells the delegate `scrollViewDidZoom`.
  void setZoomScale(float scale);
  float getZoomScale() const;

  // --- Behaviour --------------------------------------------------------
  void setDirection(ScrollViewDirection direction) { direction_ = direction; }
  ScrollViewDirection getDirection() const { return direction_; }
  /// With bouncing (the default) a drag may pass the limits and settles back.
  void setBounceable(bool bounceable) { bounceable_ = bounceable; }
  bool isBounceable() const { return bounceable_; }
  /// Clipping to the view rectangle is on by default.
  void setClippingToBounds(bool clipping) { clipping_ = clipping; }
  bool isClippingToBounds() const { return clipping_; }
  /// The delegate is not owned; null stops the reports.
  virtual void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
  ScrollViewDelegate* getDelegate() const { return delegate_; }

  /// True while a finger holds the view.
  bool isDragging() const { return tracking_; }
  /// True once the held finger has moved far enough to scroll.
  bool isTouchMoved() const { return touchMoved_; }
  /// True while the content glides after a lift.
  bool isDecelerating() const { return decelerating_; }
  /// True while an animated offset change runs.
  bool isAnimating() const { return animation_ != nullptr; }

  // --- Engine hooks -----------------------------------------------------
  bool touchBegan(Touch* touch) override;
  void touchMoved(Touch* touch) override;
  void touchEnded(Touch* touch) override;
  void touchCancelled(Touch* touch) override;
  void onExit() override;
  void visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) override;

 protected:
  /// Runs after every offset change, before the delegate hears of it.
  virtual void contentOffsetChanged() {}
  /// True when `touch` is the finger the view holds.
  bool isTrackingTouch(const Touch* touch) const;
  /// The offset clamped to the limits.
  Vec2 clampOffset(const Vec2& offset) const;

 private:
  friend class ScrollViewAnimation;
  void animationStep(Action* animation, const Vec2& offset, bool finished);
  void applyOffset(const Vec2& offset);
  void reportZoom();
  Vec2 alongAxes(const Vec2& v) const;
  Rect viewRectInWorld() const;
  bool isShownOnStage() const;
  void startStepping();
  void step(float dt);
  void sampleVelocity(float dt);
  void decelerate(float dt);
  void stopAnimatedScroll();
  void stopDeceleration();
  void finishTouch(bool mayGlide);
  void settle();

  Size viewSize_;
  Node* container_ = nullptr;  // a child of the view
  bool contentSizeGiven_ = false;
  ScrollViewDelegate* delegate_ = nullptr;
  ScrollViewDirection direction_ = ScrollViewDirection::Both;
  bool bounceable_ = true;
  bool clipping_ = true;
  int reportDepth_ = 0;

  bool tracking_ = false;
  int touchId_ = 0;
  bool touchMoved_ = false;
  Vec2 touchStart_;  // in the view's space
  Vec2 touchPoint_;
  Vec2 pendingDrag_;  // finger travel since the last velocity sample
  Vec2 velocity_;     // points per second
  bool decelerating_ = false;
  bool stepping_ = false;
  RefPtr<Action> animation_;
};

}  // namespace engine
