/*
 * Builds and runs the scene tree: nodes own their children, carry schedules and actions, and draw
 * themselves in z-order. The tree methods funnel into addChild with a tag and into detachChild,
 * which keep the retain count, the parent link and the enter and exit hooks in step. The running
 * flag set by onEnter and cleared by onExit decides whether new schedules and actions start live
 * or paused. Geometry setters only mark the local transform dirty, and it is rebuilt when next
 * asked for. Each frame, visit combines that transform and the opacity with what the parent passed
 * down, then recurses through the sorted children.
 */
#include "engine/scene/Node.h"

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/services/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cxxabi.h>
#include <memory>
#include <numbers>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace engine {
namespace {

// One counter serves all nodes, so a later stamp always has the larger number until the unsigned
// value wraps. Sorting uses it to break ties between equal z-orders.
unsigned nextOrderOfArrival() {
  static unsigned counter = 0;
  return ++counter;
}

const std::string kUpdateKey = "update";

// A walk over many children waits on memory for each one it reaches; asking
// for the node a few places ahead lets that wait overlap the work on this one.
constexpr size_t kWalkAhead = 6;
// Only the stride of the prefetch loop: a different real line size would cost speed, not
// correctness.
constexpr size_t kCacheLine = 64;

// With ten children, indexes 0 to 3 request children 6 to 9, and from index 4 on there is nothing
// left ahead. Lists of six or fewer request nothing.
void prefetchAhead(const std::vector<Node*>& nodes, size_t index) {
  if (index + kWalkAhead >= nodes.size()) return;
  const char* bytes = reinterpret_cast<const char*>(nodes[index + kWalkAhead]);
  for (size_t offset = 0; offset < sizeof(Node); offset += kCacheLine) __builtin_prefetch(bytes + offset);
}

}  // namespace

// The caller gets an autoreleased node and must retain it or add it to a parent to keep it. A
// failed init deletes the node directly, since it has not been autoreleased yet.
Node* Node::create() {
  Node* node = new Node();
  if (!node->init()) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

namespace {
// Nodes alive now; a test compares it across screens to find what stays behind.
size_t liveNodes = 0;
}  // namespace

Node::Node() { ++liveNodes; }

size_t Node::liveCount() { return liveNodes; }

// Runs no exit or clean-up hooks on the children; it only cuts their parent link and gives up this
// node's reference. A child still held elsewhere lives on as a root.
Node::~Node() {
  --liveNodes;
  // Children outlive us only if someone else holds them.
  for (size_t i = 0; i < children_.size(); ++i) {
    prefetchAhead(children_, i);
    children_[i]->parent_ = nullptr;
    children_[i]->release();
  }
  if (userObject_) userObject_->release();
  // The action manager and the scheduler know this node by its address, and update schedules
  // capture it, so both must forget it before the memory goes away. This also covers nodes that
  // never went through cleanup.
  Director::shared().actionManager().removeAllActionsFromTarget(this);
  unscheduleAllSelectors();
}

bool Node::init() { return true; }

// Uses the dynamic type, so a subclass reports its own name: engine::Sprite becomes Sprite. If
// demangling fails, the mangled name is used and cached instead.
std::string Node::className() const {
  // Demangled once per class: inspection asks for every node's.
  static auto* names = new std::unordered_map<std::type_index, std::string>();
  // One lookup both finds a known class and reserves an empty entry for a new one, which is filled
  // in below.
  auto [it, inserted] = names->try_emplace(std::type_index(typeid(*this)));
  if (!inserted) return it->second;
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangler returns a malloc'ed buffer, so it has to be released with free rather than
  // delete.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  auto colon = name.rfind("::");
  it->second = colon == std::string::npos ? name : name.substr(colon + 2);
  return it->second;
}

// --- Tree --------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : kInvalidTag); }

// All three overloads end here, so an override of this one sees every added child. A null child, a
// child that already has a parent, or the node itself is reported and leaves the tree unchanged.
void Node::addChild(Node* child, int zOrder, int tag) {
  if (!assertReport(child != nullptr, "addChild of a null node")) return;
  if (!assertReport(child->parent_ == nullptr, "addChild of a node that already has a parent")) return;
  if (!assertReport(child != this, "addChild of a node to itself")) return;
  // This is the parent's own reference, given back in detachChild or in the destructor.
  child->retain();
  child->tag_ = tag;
  insertChild(child, zOrder);
  // The link must be set before the enter hooks run, so that they can already reach the parent.
  child->parent_ = this;
  // A child added to a running parent missed the parent's own enter calls, so it receives both
  // here, in the usual order.
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::insertChild(Node* child, int zOrder) {
  child->zOrder_ = zOrder;
  child->orderOfArrival_ = nextOrderOfArrival();
  children_.push_back(child);
  sortDirty_ = true;
}

// Tags need not be unique: the child added first wins. Asking for kInvalidTag finds the first
// untagged child.
Node* Node::getChildByTag(int tag) const {
  for (Node* child : children_) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

// The parent's reference may be the last one, so the node may no longer exist when this returns.
void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

// A node that is not a direct child is silently ignored.
void Node::removeChild(Node* child, bool cleanup) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

// Taking the last child each time avoids shifting the rest. The list is read afresh on each turn,
// so children added by an exit hook are removed too.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
  while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
  // Unlink first, so that hooks run by the child see a consistent tree.
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  sortDirty_ = true;
  if (child->running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  // Without clean-up, the schedules and actions stay paused by onExit, and the node can be added
  // again and carry on.
  if (cleanup) child->cleanup();
  // The parent link outlasts the hooks, so they can still call getParent. The release comes last
  // because it may destroy the child.
  child->parent_ = nullptr;
  child->release();
}

// The fresh arrival stamp moves the child in front of its equals even when the z-order stays the
// same. Its place in getChildren does not change.
void Node::reorderChild(Node* child, int zOrder) {
  if (!child || child->parent_ != this) return;
  child->zOrder_ = zOrder;
  child->orderOfArrival_ = nextOrderOfArrival();
  sortDirty_ = true;
}

void Node::setZOrder(int zOrder) {
  if (parent_) {
    parent_->reorderChild(this, zOrder);
  } else {
    // Without a parent the value is just stored; addChild without a z-order picks it up later.
    zOrder_ = zOrder;
  }
}

const std::vector<Node*>& Node::sortedChildren() {
  if (sortDirty_ || sortedChildren_.size() != children_.size()) {
    sortedChildren_ = children_;
    // std::sort is not stable, so the arrival stamp is needed to fix the order of equals. Children
    // with z 0, 0, -1 and stamps 4, 5, 6 come out as 6, 4, 5.
    std::sort(sortedChildren_.begin(), sortedChildren_.end(), [](const Node* a, const Node* b) {
      return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->orderOfArrival_ < b->orderOfArrival_;
    });
    sortDirty_ = false;
  }
  return sortedChildren_;
}

// --- Properties --------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
  position_ = position;
  transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
  anchorPoint_ = anchor;
  transformDirty_ = true;
}

Vec2 Node::getAnchorPointInPoints() const {
  return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
  contentSize_ = size;
  transformDirty_ = true;
}

void Node::setUserObject(Ref* object) {
  // Retaining first keeps the object alive when the same one is set again.
  if (object) object->retain();
  if (userObject_) userObject_->release();
  userObject_ = object;
}

// --- Geometry ----------------------------------------------------------------

const AffineTransform& Node::nodeToParentTransform() const {
  if (!transformDirty_) return transform_;
  transformDirty_ = false;
  // When the anchor is ignored, the node's origin lands on the position, and scale and rotation
  // turn about that origin.
  Vec2 anchor = ignoreAnchor_ ? Vec2() : getAnchorPointInPoints();
  float c = 1, s = 0;
  if (rotation_ != 0) {
    float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
    c = std::cos(radians);
    s = std::sin(radians);
  }
  // Scale, then rotate clockwise, about the anchor; then move the anchor to the position.
  AffineTransform& t = transform_;
  // A point maps to x' = a·x + c·y + tx and y' = b·x + d·y + ty. At 90 degrees and scale 1, (1, 0)
  // goes to (0, -1), which is clockwise with y pointing up.
  t.a = c * scaleX_;
  t.b = -s * scaleX_;
  t.c = s * scaleY_;
  t.d = c * scaleY_;
  // Chosen so that the anchor lands exactly on the position. With position (200, 100), scale 2, no
  // rotation and anchor (50, 20), the offset is (100, 60), and 2·50 + 100 = 200.
  t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
  t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
  return t;
}

namespace {

bool sameTransform(const AffineTransform& p, const AffineTransform& q) {
  return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

}  // namespace

// Climbs the parent chain on every call rather than reading the matrix kept for drawing, so it
// also works for a node that was never drawn.
AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->nodeToParentTransform());
  return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

// Covers only the node's own content size; children that reach beyond it do not count.
Rect Node::boundingBox() const {
  return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

// A null touch gives (0, 0), which cannot be told apart from a touch at the origin.
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

// --- Life cycle --------------------------------------------------------------

void Node::onEnter() {
  // Set before the children are walked, so that a child added by a hook is entered by addChild
  // itself.
  running_ = true;
  resumeSchedulerAndActions();
  // Walk a copy: an enter hook may add or remove siblings.
  std::vector<Node*> children = children_;
  for (Node* child : children) {
    // A child that a sibling's hook removed and added again has already been entered, and must not
    // be entered twice.
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
}

void Node::onEnterTransitionDidFinish() {
  std::vector<Node*> children = children_;
  for (Node* child : children) {
    if (child->parent_ == this) child->onEnterTransitionDidFinish();
  }
}

void Node::onExitTransitionDidStart() {
  std::vector<Node*> children = children_;
  for (size_t i = 0; i < children.size(); ++i) {
    prefetchAhead(children, i);
    if (children[i]->parent_ == this) children[i]->onExitTransitionDidStart();
  }
}

void Node::onExit() {
  pauseSchedulerAndActions();
  // From here on, a schedule or action started by a child's exit hook on this node begins paused.
  running_ = false;
  std::vector<Node*> children = children_;
  for (size_t i = 0; i < children.size(); ++i) {
    prefetchAhead(children, i);
    if (children[i]->parent_ == this && children[i]->running_) children[i]->onExit();
  }
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllSelectors();
  std::vector<Node*> children = children_;
  for (size_t i = 0; i < children.size(); ++i) {
    prefetchAhead(children, i);
    children[i]->cleanup();
  }
}

// --- Schedules ---------------------------------------------------------------

void Node::schedule(ScheduleCallback callback, const std::string& key, float interval, unsigned repeat, float delay) {
  Scheduler& scheduler = Director::shared().scheduler();
  hasSchedules_ = true;
  scheduler.schedule(std::move(callback), this, key, interval, repeat, delay);
  // Covers both a node off stage and one paused by hand; the next resumeSchedulerAndActions sets
  // the schedule going.
  if (!running_ || schedulesPaused_) scheduler.pauseTarget(this);
}

void Node::scheduleOnce(ScheduleCallback callback, const std::string& key, float delay) {
  schedule(std::move(callback), key, 0.0f, 0, delay);
}

void Node::unschedule(const std::string& key) { Director::shared().scheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const { return Director::shared().scheduler().isScheduled(this, key); }

void Node::scheduleUpdate() {
  // Shares its key with unscheduleUpdate, so a schedule of the node's own should not be named
  // "update". The call is virtual and reaches the subclass's update.
  schedule([this](float dt) { update(dt); }, kUpdateKey);
}

void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

void Node::unscheduleAllSelectors() {
  Scheduler& scheduler = Director::shared().scheduler();
  // The scheduler forgets the pause along with the schedules.
  schedulesPaused_ = false;
  if (hasSchedules_) scheduler.unscheduleAllForTarget(this);
}

// --- Actions -----------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (!assertReport(action != nullptr, "runAction of a null action")) return nullptr;
  // The last argument starts the action paused while the node is off stage; onEnter resumes it.
  Director::shared().actionManager().addAction(action, this, !running_);
  return action;
}

void Node::stopAllActions() { Director::shared().actionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { Director::shared().actionManager().removeAction(action, this); }

void Node::stopActionByTag(int tag) { Director::shared().actionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const {
  return Director::shared().actionManager().getActionByTag(tag, const_cast<Node*>(this));
}

size_t Node::numberOfRunningActions() const {
  return Director::shared().actionManager().numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

void Node::pauseSchedulerAndActions() {
  Director& director = Director::shared();
  // Recorded even when nothing is scheduled yet, so that a schedule added during the pause also
  // waits.
  schedulesPaused_ = true;
  if (hasSchedules_) director.scheduler().pauseTarget(this);
  director.actionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
  Director& director = Director::shared();
  schedulesPaused_ = false;
  if (hasSchedules_) director.scheduler().resumeTarget(this);
  director.actionManager().resumeTarget(this);
}

// --- Drawing -----------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) {
  // Hiding a node hides its whole subtree, whatever the children's own visibility.
  if (!visible_) return;
  if (transformDirty_ || !worldValid_ || !sameTransform(parentTransform, worldParent_)) {
    world_ = nodeToParentTransform().concat(parentTransform);
    worldParent_ = parentTransform;
    worldValid_ = true;
  }
  const AffineTransform& world = world_;
  float opacity = parentOpacity * (static_cast<float>(opacity_) / 255.0f);
  // With opacity 51 under a parent value of 0.5, this node draws at 0.2 · 0.5 = 0.1. Cascading
  // children start from 0.1; otherwise they start from 1, free of the ancestors' fading as well.
  float passed = cascadeOpacity_ ? opacity : 1.0f;
  // Walked in place, unlike the copies made for the life-cycle hooks, so drawing code must not add
  // or remove children of this node.
  const std::vector<Node*>& children = sortedChildren();
  size_t i = 0;
  if (decorative_) renderer.beginDecoration();
  // Children below zero draw behind the node itself.
  for (; i < children.size() && children[i]->zOrder_ < 0; ++i) children[i]->visit(renderer, world, passed);
  // The index carries over between the loops: with z-orders -1, 0 and 2, one child is drawn before
  // the node and two after it.
  draw(renderer, world, opacity);
  for (; i < children.size(); ++i) {
    prefetchAhead(children, i);
    children[i]->visit(renderer, world, passed);
  }
  if (decorative_) renderer.endDecoration();
}

// A plain node draws nothing and serves to group and move its children.
void Node::draw(Renderer&, const AffineTransform&, float) {}

}  // namespace engine
