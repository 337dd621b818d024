#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/runtime/Scheduler.h"

#include <cstring>
#include <string>
#include <vector>

namespace engine {

/// Defines `static T* create()`: constructs, runs `init()`, autoreleases;
/// null when `init()` fails.
#define ENGINE_CREATE_FUNC(T) \
  static T* create() {        \
    T* object = new T();      \
    if (!object->init()) {    \
      delete object;          \
      return nullptr;         \
    }                         \
    object->autorelease();    \
    return object;            \
  }

class Action;
class ActionManager;
class Renderer;
struct ActionEntry;
class Touch;

/// What the scene inspector shows of a node beyond the common properties.
struct NodeInspection {
  std::string frame;  ///< the sprite frame or picture a sprite shows now
  std::string text;   ///< a label's string
  bool hasText = false;
  int priority = 0;  ///< a menu's or touch delegate's touch priority
  bool hasPriority = false;
};

/// A node of the scene tree: position, transform, children, schedules and actions.
///
/// A parent retains its children. Children are drawn in ascending z-order, and
/// in order of arrival among equal z. Positions are in points in the parent's
/// space; rotation is in degrees, clockwise; the anchor is a fraction of the
/// content size. A node that leaves the running scene has its schedules and
/// actions paused; entering resumes them; clean-up stops them for good.
class Node : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  static Node* create();
  ~Node() override;
  /// How many nodes exist now (created and not yet destroyed), of any kind.
  static size_t liveCount();
  /// Prepares the node; `create` returns null when it answers false.
  virtual bool init();

  /// The class name without namespace, for inspection (`Sprite`, `GameMode1`).
  std::string className() const;

  // --- Tree -------------------------------------------------------------
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int zOrder);
  virtual void addChild(Node* child, int zOrder, int tag);
  Node* getChildByTag(int tag) const;
  /// The children in the order they were added (draw order is z, then arrival).
  const std::vector<Node*>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  void removeFromParent() { removeFromParentAndCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  void reorderChild(Node* child, int zOrder);
  /// Children sorted in draw order.
  const std::vector<Node*>& sortedChildren();

  // --- Properties -------------------------------------------------------
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  int getZOrder() const { return zOrder_; }
  void setZOrder(int zOrder);
  unsigned getOrderOfArrival() const { return orderOfArrival_; }

  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return anchorPoint_; }
  Vec2 getAnchorPointInPoints() const;
  /// Layers and scenes place their origin, not their anchor, at their position.
  void ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformDirty_ = true;
  }
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }

  void setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
  }
  void setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
  }
  /// The x scale (the scale when both are equal).
  float getScale() const { return scaleX_; }
  virtual void setScaleX(float scaleX) {
    scaleX_ = scaleX;
    transformDirty_ = true;
  }
  virtual void setScaleY(float scaleY) {
    scaleY_ = scaleY;
    transformDirty_ = true;
  }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }

  /// Rotation in degrees, clockwise.
  void setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
  }
  float getRotation() const { return rotation_; }

  /// 0 (transparent) .. 255 (opaque); the node's own, children keep theirs
  /// unless cascading is on.
  virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
  uint8_t getOpacity() const { return opacity_; }
  /// When on, children are drawn with this node's opacity multiplied into theirs.
  void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  virtual void setColor(const Color3B& color) { color_ = color; }
  const Color3B& getColor() const { return color_; }

  virtual void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  /// Decoration (a turning windmill, drifting clouds): motion that a window
  /// may show at a lower rate while nothing else on the screen changes. The
  /// node and its children are drawn between the renderer's
  /// `beginDecoration` and `endDecoration`.
  void setDecorative(bool decorative) { decorative_ = decorative; }
  bool isDecorative() const { return decorative_; }

  /// Arbitrary data for the owner; not retained.
  void* getUserData() const { return userData_; }
  void setUserData(void* data) { userData_ = data; }
  /// A retained object for the owner.
  Ref* getUserObject() const { return userObject_; }
  void setUserObject(Ref* object);

  // --- Geometry ---------------------------------------------------------
  /// The node's rectangle in its parent's space.
  Rect boundingBox() const;
  /// Node space to the parent's; computed again only after the position,
  /// anchor, size, scale or rotation changed.
  const AffineTransform& nodeToParentTransform() const;
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const;
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  /// Like `convertToNodeSpace`, measured from the anchor point.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;

  // --- Life cycle -------------------------------------------------------
  /// Called when the node joins the running scene; resumes its schedules and actions.
  virtual void onEnter();
  /// Called after a transition into the node's scene has finished.
  virtual void onEnterTransitionDidFinish();
  /// Called when a transition out of the node's scene starts.
  virtual void onExitTransitionDidStart();
  /// Called when the node leaves the running scene; pauses its schedules and actions.
  virtual void onExit();
  /// Stops the node's schedules and actions for good, and its children's.
  virtual void cleanup();
  bool isRunning() const { return running_; }

  // --- Schedules --------------------------------------------------------
  /// Runs `callback` every `interval` seconds (0: every frame) under `key`.
  void schedule(ScheduleCallback callback, const std::string& key, float interval = 0.0f,
                unsigned repeat = Scheduler::kRepeatForever, float delay = 0.0f);
  void scheduleOnce(ScheduleCallback callback, const std::string& key, float delay);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  /// Member-function forms: `schedule(&GameMode1::updateTime, 1.0f)`.
  template <typename T>
  void schedule(void (T::*method)(float), float interval = 0.0f, unsigned repeat = Scheduler::kRepeatForever,
                float delay = 0.0f) {
    T* self = static_cast<T*>(this);
    schedule([self, method](float dt) { (self->*method)(dt); }, methodKey(method), interval, repeat, delay);
  }
  template <typename T>
  void scheduleOnce(void (T::*method)(float), float delay) {
    schedule(method, 0.0f, 0, delay);
  }
  template <typename T>
  void unschedule(void (T::*method)(float)) {
    unschedule(methodKey(method));
  }
  template <typename T>
  bool isScheduled(void (T::*method)(float)) const {
    return isScheduled(methodKey(method));
  }
  /// Calls `update(dt)` every frame.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt) { (void)dt; }
  void unscheduleAllSelectors();

  // --- Actions ----------------------------------------------------------
  /// Starts `action` on this node; returns it.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t numberOfRunningActions() const;
  /// Pauses or resumes this node's own schedules and actions (not its children's).
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();

  // --- Drawing and inspection -------------------------------------------
  /// Draws the node and its children in draw order. `parentOpacity` (0..1) is
  /// what a cascading parent passes down.
  virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity);
  /// Draws the node itself; `world` maps node space to design points, `opacity` is 0..1.
  virtual void draw(Renderer& renderer, const AffineTransform& world, float opacity);
  virtual void inspect(NodeInspection& out) const { (void)out; }

 protected:
  Node();
  /// Key of a member-function schedule.
  template <typename M>
  static std::string methodKey(M method) {
    char bytes[sizeof(M)];
    std::memcpy(bytes, &method, sizeof(M));
    return std::string("method:") + std::string(bytes, sizeof(M));
  }

 private:
  friend class ActionManager;
  void detachChild(Node* child, size_t index, bool cleanup);
  void insertChild(Node* child, int zOrder);

  // Laid out by use: what a frame's actions change and its walk reads first
  // shares the first cache line with the object's header, then the tree, then
  // the transforms; a frame over many nodes waits on memory less.
  mutable bool transformDirty_ = true;
  bool visible_ = true;
  bool decorative_ = false;
  bool cascadeOpacity_ = false;
  bool worldValid_ = false;
  Vec2 position_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  uint8_t opacity_ = 255;
  Color3B color_;
  Vec2 anchorPoint_;
  Size contentSize_;
  bool ignoreAnchor_ = false;
  bool sortDirty_ = false;
  bool running_ = false;
  // Ever scheduled: only then has the scheduler anything to pause, resume or drop.
  bool hasSchedules_ = false;
  bool schedulesPaused_ = false;

  std::vector<Node*> children_;        // retained, in order of arrival
  std::vector<Node*> sortedChildren_;  // draw order, rebuilt when dirty
  Node* parent_ = nullptr;
  ActionEntry* actionEntry_ = nullptr;  // this node's running actions, owned by the action manager

  // The transform to the parent, and the last world transform drawn with the
  // parent's world transform it came from: a still node under a still parent
  // reuses both.
  mutable AffineTransform transform_;
  AffineTransform world_;
  AffineTransform worldParent_;

  int tag_ = kInvalidTag;
  int zOrder_ = 0;
  unsigned orderOfArrival_ = 0;
  void* userData_ = nullptr;
  Ref* userObject_ = nullptr;
};

}  // namespace engine
