#pragma once

#include "engine/base/Color.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

/// A full-screen node that can take touches and the back key.
///
/// With touch enabled, the layer registers itself when it enters the stage and
/// unregisters when it leaves: as a targeted delegate (the default) with its
/// touch priority and swallowing, or as a standard delegate. With the back key
/// enabled, `keyBackClicked` is called while the layer is in the running scene.
class Layer : public Node, public TargetedTouchDelegate, public StandardTouchDelegate {
 public:
  enum class TouchMode { Targeted, Standard };

  ENGINE_CREATE_FUNC(Layer)
  bool init() override;
  ~Layer() override;

  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setTouchMode(TouchMode mode);
  void setTouchPriority(int priority);
  int getTouchPriority() const { return touchPriority_; }
  void setSwallowsTouches(bool swallows);
  /// Registers the layer with the dispatcher; override to register differently.
  virtual void registerWithTouchDispatcher();

  void setKeypadEnabled(bool enabled) { keypadEnabled_ = enabled; }
  bool isKeypadEnabled() const { return keypadEnabled_; }
  virtual void keyBackClicked() {}

  bool touchBegan(Touch* touch) override {
    (void)touch;
    return false;
  }

  void onEnter() override;
  void onExit() override;
  void inspect(NodeInspection& out) const override;

 private:
  void reregister();
  bool touchEnabled_ = false;
  bool keypadEnabled_ = false;
  bool swallows_ = false;
  TouchMode touchMode_ = TouchMode::Targeted;
  int touchPriority_ = 0;
};

/// A layer filled with one colour.
class LayerColor : public Layer {
 public:
  ENGINE_CREATE_FUNC(LayerColor)
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  bool init() override;
  bool initWithColor(const Color4B& color, float width, float height);
  void draw(Renderer& renderer, const AffineTransform& world, float opacity) override;
};

}  // namespace engine
