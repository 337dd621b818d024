#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

/// Replaces the running scene by fading through a colour.
///
/// Use it with `Director::replaceScene`. Over the first half of the duration
/// the outgoing scene stays on screen while a full-screen layer of the colour
/// fades in over it; at the half the scenes are swapped under the opaque
/// colour; over the second half the colour fades out over the incoming scene;
/// at the end the director replaces the transition with the incoming scene.
///
/// Hooks, in order:
///  1. the transition enters: the outgoing scene gets `onExitTransitionDidStart`;
///  2. at the half: the outgoing scene's `onExit`, then its `cleanup`, then the
///     incoming scene's `onEnter` (it is live from here on);
///  3. at the end: the incoming scene's `onEnterTransitionDidFinish`, and the
///     director takes over the incoming scene without entering it again.
/// Touches are not dispatched while the transition runs. Time runs on the
/// scheduler, so a paused director holds the transition too.
class TransitionFade : public Scene {
 public:
  /// Fades to `scene` through `color` over `duration` seconds; null when `scene` is null.
  static TransitionFade* create(float duration, Scene* scene, const Color3B& color = colors::kBlack);
  bool initWithDuration(float duration, Scene* scene, const Color3B& color);

  bool isTransition() const override { return true; }
  Scene* getInScene() const { return in_.get(); }
  Scene* getOutScene() const { return out_.get(); }
  /// The opacity of the colour layer now, 0..255.
  uint8_t getColorOpacity() const;

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) override;

 private:
  enum class Stage { Waiting, ShowingOut, ShowingIn, Finished };
  void step(float dt);
  void swapScenes();
  void finish();

  RefPtr<Scene> in_;
  RefPtr<Scene> out_;
  Color3B color_;
  float duration_ = 0;
  double elapsed_ = 0;
  Stage stage_ = Stage::Waiting;
};

}  // namespace engine
