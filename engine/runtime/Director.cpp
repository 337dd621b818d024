/*
 * Drives the frame loop and the scene stack. Scene requests change the stack at once but only
 * record the next scene; the switch itself waits until the frame's updates are done, except for
 * the very first scene, which enters immediately. The stack, the running scene and the pending
 * scene each hold their own reference, so a scene dropped from the stack lives on while it still
 * runs. An end request is likewise a flag, which the loop turns into a full reset.
 */
#include "engine/runtime/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/services/Renderer.h"

#include <functional>

namespace engine {
namespace {

// Kept apart from the director, so that asking whether it exists does not create it.
bool& directorExists() {
  static bool exists = false;
  return exists;
}

void collectBackKeyLayers(Node* node, std::vector<RefPtr<Layer>>& out) {
  if (auto* layer = dynamic_cast<Layer*>(node); layer && layer->isKeypadEnabled() && layer->isRunning()) {
    out.emplace_back(layer);
  }
  for (Node* child : node->getChildren()) collectBackKeyLayers(child, out);
}

}  // namespace

Director& Director::shared() {
  // Never destroyed: nodes released during static destruction still reach it.
  static Director* director = new Director();
  return *director;
}

bool Director::exists() { return directorExists(); }

Director::Director() {
  directorExists() = true;
  // The thread that first calls shared() becomes the main thread.
  MainThreadQueue::markMainThread();
}

// --- Scenes --------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
  if (!assertReport(scene != nullptr, "runWithScene with a null scene")) return;
  if (runningScene_ || !sceneStack_.empty()) {
    replaceScene(scene);
    return;
  }
  // The first scene enters at once, so that start-up leaves a running scene.
  scene->retain();
  // One reference for the stack and a second for runningScene_; each is released separately.
  sceneStack_.push_back(scene);
  scene->retain();
  runningScene_ = scene;
  ended_ = false;
  scene->onEnter();
  scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
  if (!assertReport(scene != nullptr, "replaceScene with a null scene")) return;
  if (startsEmptyStack(scene)) return;
  // Retained before the release below, in case `scene` is already on top and the stack holds its
  // last reference.
  scene->retain();
  sceneStack_.back()->release();
  sceneStack_.back() = scene;
  setPendingScene(scene, true);
}

void Director::pushScene(Scene* scene) {
  if (!assertReport(scene != nullptr, "pushScene with a null scene")) return;
  if (startsEmptyStack(scene)) return;
  scene->retain();
  sceneStack_.push_back(scene);
  setPendingScene(scene, false);
}

bool Director::startsEmptyStack(Scene* scene) {
  if (!sceneStack_.empty()) return false;
  // The stack can be empty while a scene runs: popping the last one only asks for the end.
  if (runningScene_) {
    takePlaceOfPoppedScene(scene);
  } else {
    runWithScene(scene);
  }
  return true;
}

void Director::takePlaceOfPoppedScene(Scene* scene) {
  // The last scene was popped this frame and still runs: the new scene becomes
  // the only one on the stack, and the end that the empty stack asked for is off.
  scene->retain();
  sceneStack_.push_back(scene);
  pendingEnd_ = false;
  setPendingScene(scene, true);
}

void Director::setPendingScene(Scene* scene, bool cleanUpRunning) {
  // Retain comes before release because the same scene may already be pending. The last request in
  // a frame wins, along with its clean-up choice.
  scene->retain();
  if (nextScene_) nextScene_->release();
  nextScene_ = scene;
  sendCleanupToScene_ = cleanUpRunning;
}

void Director::popScene() {
  if (sceneStack_.empty()) return;
  sceneStack_.back()->release();
  sceneStack_.pop_back();
  if (sceneStack_.empty()) {
    end();
    return;
  }
  // With A below B, popping B makes A pending; B runs on until the frame's change and is then
  // cleaned up.
  setPendingScene(sceneStack_.back(), true);
}

void Director::replaceAllScenes(Scene* scene) {
  if (!assertReport(scene != nullptr, "replaceAllScenes with a null scene")) return;
  // Drops from just under the top downward: with A, B, C on the stack, B goes, then A, and
  // replaceScene takes the place of C.
  while (sceneStack_.size() > 1) {
    // Their actions and schedules would keep them alive: the action manager retains its targets.
    auto below = sceneStack_.end() - 2;
    Scene* dropped = *below;
    sceneStack_.erase(below);
    dropped->cleanup();
    dropped->release();
  }
  replaceScene(scene);
}

void Director::end() { pendingEnd_ = true; }

void Director::setNextScene() {
  // Cleared before any hook runs, so a scene requested from onExit or onEnter stays pending for
  // the next frame.
  Scene* incoming = nextScene_;
  nextScene_ = nullptr;
  bool incomingIsTransition = incoming->isTransition();
  // A transition takes the outgoing scene off the stage itself.
  if (!incomingIsTransition && runningScene_) {
    runningScene_->onExitTransitionDidStart();
    runningScene_->onExit();
    // A pushed-over scene skips this, because it stays on the stack and may enter again.
    if (sendCleanupToScene_) runningScene_->cleanup();
  }
  if (runningScene_) runningScene_->release();
  runningScene_ = incoming;  // keeps the reference nextScene_ held
  // A finished transition has already entered its incoming scene; a transition
  // replaced before it finished has not.
  if (!runningScene_->isRunning()) {
    runningScene_->onEnter();
    runningScene_->onEnterTransitionDidFinish();
  }
}

// --- Time and loop ----------------------------------------------------------------

void Director::pause() { paused_ = true; }

void Director::resume() { paused_ = false; }

void Director::mainLoop(float dt) {
  // Posted work also waits in its queue while animation is stopped.
  if (!animating_) return;
  MainThreadQueue::drain();
  if (!paused_) {
    actionManager_.update(dt);
    scheduler_.update(dt);
  }
  // After the updates, so a scene requested by an action or schedule is entered and drawn in this
  // same frame.
  if (nextScene_) setNextScene();
  if (pendingEnd_) {
    reset();
    // Set after reset, which clears the flag.
    ended_ = true;
    return;
  }
  drawScene();
  for (auto& hook : endOfFrameHooks_) hook();
  AutoreleasePool::current().drain();
  // Paused frames count too; frames skipped by stopAnimation do not.
  totalTime_ += dt;
  ++frames_;
}

void Director::drawScene() {
  if (!renderer_ || !runningScene_) return;
  renderer_->beginFrame(getWinSize());
  runningScene_->visit(*renderer_, AffineTransform::identity(), 1.0f);
  renderer_->endFrame();
}

// --- Screen ---------------------------------------------------------------------

void Director::setFrameSize(const Size& pixels) {
  // getWinSize divides by the width, so zero must never be stored.
  if (pixels.width <= 0 || pixels.height <= 0) {
    logProblem("ignored a frame size that is not positive");
    return;
  }
  frameSize_ = pixels;
}

// A 720 x 1280 frame gives 320 x 568.9 points.
Size Director::getWinSize() const { return {kDesignWidth, kDesignWidth * frameSize_.height / frameSize_.width}; }

Size Director::getWinSizeInPixels() const {
  Size win = getWinSize();
  return {win.width * contentScaleFactor_, win.height * contentScaleFactor_};
}

void Director::dispatchBackKey() {
  if (!runningScene_) return;
  // Layers are collected before any is called, since a handler may change the node tree being
  // walked.
  std::vector<RefPtr<Layer>> layers;
  collectBackKeyLayers(runningScene_, layers);
  for (auto& layer : layers) {
    // An earlier handler may have taken this layer off the stage.
    if (layer->isRunning()) layer->keyBackClicked();
  }
}

// Leaves the renderer, frame size, content scale, animation interval and notification center as
// they are.
void Director::reset() {
  Scene* cleanedUp = runningScene_;  // also on the stack; clean-up hooks must run once
  if (runningScene_) {
    if (runningScene_->isRunning()) {
      runningScene_->onExitTransitionDidStart();
      runningScene_->onExit();
    }
    runningScene_->cleanup();
    runningScene_->release();
    runningScene_ = nullptr;
  }
  if (nextScene_) {
    nextScene_->release();
    nextScene_ = nullptr;
  }
  std::vector<Scene*> stack;
  // The loop walks a local copy, so a clean-up hook that changes the scene stack cannot disturb
  // it.
  stack.swap(sceneStack_);
  for (Scene* scene : stack) {
    if (scene != cleanedUp) scene->cleanup();
    scene->release();
  }
  actionManager_.removeAllActions();
  scheduler_.unscheduleAll();
  touchDispatcher_.reset();
  endOfFrameHooks_.clear();
  MainThreadQueue::clear();
  AutoreleasePool::current().drain();
  pendingEnd_ = false;
  ended_ = false;
  paused_ = false;
  animating_ = true;
  totalTime_ = 0;
  frames_ = 0;
  sendCleanupToScene_ = false;
}

}  // namespace engine
