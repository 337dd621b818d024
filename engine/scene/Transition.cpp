/*
 * Runs a scene change as a scene of its own that drives two others by hand. Entering starts a
 * scheduled step that adds up time and moves the stage forward: swap at half the duration, finish
 * at the end. The stage decides which scene is drawn, how opaque the colour is, and which scene
 * must be taken down if the transition ends early.
 */
#include "engine/scene/Transition.h"

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/services/Renderer.h"

#include <algorithm>

namespace engine {
namespace {

constexpr float kMaxOpacity = 255.0f;
const std::string kStepKey = "transition";

}  // namespace

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
  if (!assertReport(scene != nullptr, "TransitionFade to a null scene")) return nullptr;
  auto* transition = new TransitionFade();
  if (!transition->initWithDuration(duration, scene, color)) {
    delete transition;
    return nullptr;
  }
  transition->autorelease();
  return transition;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
  if (!Scene::init() || !scene) return false;
  in_ = scene;
  // The outgoing scene is fixed here, at creation, not when the transition enters.
  out_ = Director::shared().getRunningScene();
  // Fading to the running scene itself keeps only the incoming role; otherwise the swap would exit
  // and clean up the very scene it then enters.
  if (out_ == in_) out_ = nullptr;
  color_ = color;
  duration_ = std::max(0.0f, duration);
  return true;
}

// Rises from 0 to 255 over the first half and falls back over the second. With a duration of 2,
// both 0.5 and 1.5 seconds give level 0.5, which rounds to 128. A zero duration skips the
// divisions.
uint8_t TransitionFade::getColorOpacity() const {
  const double half = duration_ / 2.0;
  double level = 0;
  switch (stage_) {
    case Stage::Waiting:
      level = 0;
      break;
    case Stage::ShowingOut:
      level = half > 0 ? elapsed_ / half : 1.0;
      break;
    case Stage::ShowingIn:
      level = half > 0 ? 1.0 - (elapsed_ - half) / half : 0.0;
      break;
    case Stage::Finished:
      level = 0;
      break;
  }
  return static_cast<uint8_t>(std::clamp(level, 0.0, 1.0) * kMaxOpacity + 0.5);
}

void TransitionFade::onEnter() {
  Scene::onEnter();
  if (stage_ != Stage::Waiting) return;
  stage_ = Stage::ShowingOut;
  elapsed_ = 0;
  // Taps on a scene that is fading away, or not yet settled, would start a second change.
  Director::shared().touchDispatcher().setDispatchEvents(false);
  if (out_ && out_->isRunning()) out_->onExitTransitionDidStart();
  schedule([this](float dt) { step(dt); }, kStepKey);
}

// The checks run in sequence, so one long step can do both: with a duration of 1, a first step of
// 1.2 swaps the scenes and finishes at once.
void TransitionFade::step(float dt) {
  elapsed_ += dt;
  if (stage_ == Stage::ShowingOut && elapsed_ + kActionTimeSlack >= duration_ / 2.0) swapScenes();
  if (stage_ == Stage::ShowingIn && elapsed_ + kActionTimeSlack >= duration_) finish();
}

void TransitionFade::swapScenes() {
  stage_ = Stage::ShowingIn;
  // The local reference holds the outgoing scene through its last hooks and releases it before the
  // incoming scene enters.
  if (RefPtr<Scene> out = std::move(out_)) {
    if (out->isRunning()) out->onExit();
    out->cleanup();
  }
  in_->onEnter();
}

void TransitionFade::finish() {
  // Set before the director takes over, so that this transition's own onExit and cleanup leave the
  // incoming scene running.
  stage_ = Stage::Finished;
  unschedule(kStepKey);
  Director::shared().touchDispatcher().setDispatchEvents(true);
  in_->onEnterTransitionDidFinish();
  Director::shared().replaceScene(in_.get());
}

void TransitionFade::onExit() {
  Scene::onExit();
  Director::shared().touchDispatcher().setDispatchEvents(true);
  // Replaced before the end (or the director was reset): take down the scene it showed.
  if (stage_ == Stage::ShowingOut && out_ && out_->isRunning()) out_->onExit();
  if (stage_ == Stage::ShowingIn && in_ && in_->isRunning()) in_->onExit();
}

void TransitionFade::cleanup() {
  Scene::cleanup();
  if (stage_ == Stage::ShowingOut && out_) out_->cleanup();
  if (stage_ == Stage::ShowingIn && in_) in_->cleanup();
  // Nothing left to show: let go of both scenes (the director holds the incoming one if it took over).
  out_ = nullptr;
  in_ = nullptr;
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) {
  if (!isVisible()) return;
  Scene* shown = stage_ == Stage::ShowingIn || stage_ == Stage::Finished ? in_.get() : out_.get();
  if (shown) shown->visit(renderer, parentTransform, parentOpacity);
  // The order matters: the shown scene first, then the transition's own children, then the colour
  // over everything.
  Scene::visit(renderer, parentTransform, parentOpacity);
  const Size win = getContentSize();
  renderer.drawSolidRect(Rect(0, 0, win.width, win.height), nodeToParentTransform().concat(parentTransform),
                         Color4B{color_.r, color_.g, color_.b, getColorOpacity()});
}

}  // namespace engine
