/*
 * Connects a window-sized node to the touch dispatcher while it is running, and adds a variant
 * that fills itself with one colour. The touch setters store their values at any time, but the
 * dispatcher is changed only while the layer runs with touch enabled; otherwise onEnter applies
 * them. A layer is both a targeted and a standard delegate, and touchMode_ picks the one it
 * registers as.
 */
#include "engine/scene/Layer.h"

#include "engine/runtime/Director.h"
#include "engine/services/Renderer.h"

namespace engine {

bool Layer::init() {
  ignoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::shared().getWinSize());
  return true;
}

Layer::~Layer() = default;

void Layer::registerWithTouchDispatcher() {
  TouchDispatcher& dispatcher = Director::shared().touchDispatcher();
  if (touchMode_ == TouchMode::Targeted) {
    dispatcher.addTargetedDelegate(this, touchPriority_, swallows_);
  } else {
    dispatcher.addStandardDelegate(this, touchPriority_);
  }
}

// Called after a setting has changed, so touchMode_ may no longer tell how the layer is
// registered; both forms are therefore removed. The new entry counts as the newest, which puts the
// layer ahead of others with equal priority.
void Layer::reregister() {
  if (!isRunning() || !touchEnabled_) return;
  TouchDispatcher& dispatcher = Director::shared().touchDispatcher();
  // The casts matter: the two delegate bases lie at different addresses within the layer, and the
  // dispatcher compares plain addresses. A bare `this` could match neither entry.
  dispatcher.removeDelegate(static_cast<TargetedTouchDelegate*>(this));
  dispatcher.removeDelegate(static_cast<StandardTouchDelegate*>(this));
  registerWithTouchDispatcher();
}

void Layer::setTouchEnabled(bool enabled) {
  if (touchEnabled_ == enabled) return;
  touchEnabled_ = enabled;
  // Outside a running scene the flag alone is enough, as onEnter reads it.
  if (!isRunning()) return;
  if (enabled) {
    registerWithTouchDispatcher();
  } else {
    TouchDispatcher& dispatcher = Director::shared().touchDispatcher();
    dispatcher.removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    dispatcher.removeDelegate(static_cast<StandardTouchDelegate*>(this));
  }
}

void Layer::setTouchMode(TouchMode mode) {
  touchMode_ = mode;
  reregister();
}

void Layer::setTouchPriority(int priority) {
  touchPriority_ = priority;
  reregister();
}

void Layer::setSwallowsTouches(bool swallows) {
  swallows_ = swallows;
  reregister();
}

void Layer::onEnter() {
  // Delegates that first register during Node::onEnter() get a later order than this layer, so at
  // equal priority and kind they are asked before it.
  if (touchEnabled_) registerWithTouchDispatcher();
  Node::onEnter();
}

void Layer::onExit() {
  if (touchEnabled_) {
    TouchDispatcher& dispatcher = Director::shared().touchDispatcher();
    dispatcher.removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    dispatcher.removeDelegate(static_cast<StandardTouchDelegate*>(this));
  }
  Node::onExit();
}

void Layer::inspect(NodeInspection& out) const {
  // Report the priority the layer is registered with, however it registered.
  const TouchDispatcher& dispatcher = Director::shared().touchDispatcher();
  // At most one form is normally registered, so the first match is reported. With none, `out` is
  // left as it came.
  for (const void* key : {static_cast<const void*>(static_cast<const TargetedTouchDelegate*>(this)),
                          static_cast<const void*>(static_cast<const StandardTouchDelegate*>(this))}) {
    if (dispatcher.isRegistered(key)) {
      out.hasPriority = true;
      out.priority = dispatcher.priorityOf(key);
      return;
    }
  }
}

LayerColor* LayerColor::create(const Color4B& color) {
  Size size = Director::shared().getWinSize();
  return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  auto* layer = new LayerColor();
  if (!layer->initWithColor(color, width, height)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool LayerColor::init() {
  Size size = Director::shared().getWinSize();
  return initWithColor({0, 0, 0, 0}, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  // Has to run first, because it sets the window size that the requested size then replaces.
  if (!Layer::init()) return false;
  setColor({color.r, color.g, color.b});
  // The colour's alpha becomes the node's opacity, as setColor takes only red, green and blue.
  setOpacity(color.a);
  setContentSize({width, height});
  return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world, float opacity) {
  const Color3B& c = getColor();
  Size size = getContentSize();
  // Alpha comes from the opacity passed in, rounded to the nearest step; the node's own value is
  // not applied again here.
  renderer.drawSolidRect(Rect(0, 0, size.width, size.height), world,
                         Color4B{c.r, c.g, c.b, static_cast<uint8_t>(opacity * 255.0f + 0.5f)});
}

}  // namespace engine
