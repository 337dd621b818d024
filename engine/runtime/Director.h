#pragma once

#include "engine/action/ActionManager.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/TouchDispatcher.h"

#include <functional>
#include <vector>

namespace engine {

class Scene;
class Renderer;

/// Runs the scenes and the frame loop.
///
/// One frame (`mainLoop`): the main-thread queue runs; if the director is not
/// paused, actions and schedules step; then a pending scene change is made;
/// then the running scene is drawn; then the store saves what changed and the
/// autorelease pool drains. Pausing stops schedules and actions only: touches,
/// menus and drawing go on.
class Director {
 public:
  /// The design width in points; the height follows the frame's aspect ratio.
  static constexpr float kDesignWidth = 320.0f;
  static constexpr float kDesignHeight = 480.0f;

  static Director& shared();
  /// True once `shared()` has been called (destructors use it to stay quiet at exit).
  static bool exists();

  // --- Scenes -----------------------------------------------------------
  void runWithScene(Scene* scene);
  /// Replaces the running scene at the end of this frame's updates; the old one is cleaned up.
  void replaceScene(Scene* scene);
  /// Puts `scene` on top; the running scene exits without clean-up.
  void pushScene(Scene* scene);
  /// Cleans up the top scene and enters the one below again; popping the last scene ends
  /// unless a scene is replaced or pushed in its place before the frame's scene change.
  void popScene();
  /// Replaces the whole stack with `scene`: the running scene goes as with
  /// `replaceScene`, and the scenes beneath it (off the stage already) are
  /// cleaned up and released now, so nothing of them stays alive.
  void replaceAllScenes(Scene* scene);
  /// Stops everything and drops the scenes (at the end of the frame).
  void end();
  Scene* getRunningScene() const { return runningScene_; }
  size_t sceneStackDepth() const { return sceneStack_.size(); }
  /// True from a replace, push, pop or end until the frame's scene change has made it.
  bool hasPendingSceneChange() const { return nextScene_ != nullptr || pendingEnd_; }
  /// True after `end` has taken effect (the host should close).
  bool hasEnded() const { return ended_; }
  /// True from the call of `end` on, before and after it has taken effect.
  bool endRequested() const { return pendingEnd_ || ended_; }

  // --- Time and loop ----------------------------------------------------
  void pause();
  void resume();
  bool isPaused() const { return paused_; }
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  /// Seconds between frames the host should aim for (1/60 by default).
  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  double getAnimationInterval() const { return animationInterval_; }
  /// Runs one frame of `dt` seconds. While animation is stopped nothing steps or draws.
  void mainLoop(float dt);
  /// Game time in seconds: the sum of the frames' dt.
  double totalTime() const { return totalTime_; }
  unsigned long frameCount() const { return frames_; }

  // --- Screen -----------------------------------------------------------
  /// The device frame in pixels; the design area is 320 points wide and as
  /// tall as the frame's aspect ratio makes it.
  void setFrameSize(const Size& pixels);
  Size getFrameSize() const { return frameSize_; }
  /// The design area in points (320 × visible height).
  Size getWinSize() const;
  Size getVisibleSize() const { return getWinSize(); }
  Vec2 getVisibleOrigin() const { return {}; }
  Size getWinSizeInPixels() const;
  /// Pixels of the pictures per point (2.0: pictures are authored at twice the point size).
  void setContentScaleFactor(float scale) { contentScaleFactor_ = scale; }
  float getContentScaleFactor() const { return contentScaleFactor_; }

  // --- Services ---------------------------------------------------------
  Scheduler& scheduler() { return scheduler_; }
  ActionManager& actionManager() { return actionManager_; }
  TouchDispatcher& touchDispatcher() { return touchDispatcher_; }
  NotificationCenter& notificationCenter() { return notificationCenter_; }
  /// The renderer the frames are drawn through; null draws nothing.
  void setRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* getRenderer() const { return renderer_; }
  /// Runs after every frame's drawing, before the pool drains (the store saves here).
  void addEndOfFrameHook(std::function<void()> hook) { endOfFrameHooks_.push_back(std::move(hook)); }

  /// Sends the back key to every layer of the running scene that enabled it.
  void dispatchBackKey();

  /// Draws the running scene now (screenshots use it between frames).
  void drawScene();

  /// Drops every scene, schedule, action, delegate and hook; back to a fresh director.
  void reset();

 private:
  Director();
  void setNextScene();
  /// A scene asked for with no scene on the stack starts it: as the first
  /// scene, or in place of the last one, popped but still running. True when it did.
  bool startsEmptyStack(Scene* scene);
  void takePlaceOfPoppedScene(Scene* scene);
  /// Makes `scene` the one entered at the frame's scene change (retains it).
  void setPendingScene(Scene* scene, bool cleanUpRunning);

  Scheduler scheduler_;
  ActionManager actionManager_;
  TouchDispatcher touchDispatcher_;
  NotificationCenter notificationCenter_;
  Renderer* renderer_ = nullptr;
  std::vector<Scene*> sceneStack_;  // retained
  Scene* runningScene_ = nullptr;
  Scene* nextScene_ = nullptr;  // retained while pending
  bool sendCleanupToScene_ = false;
  bool pendingEnd_ = false;
  bool ended_ = false;
  bool paused_ = false;
  bool animating_ = true;
  double animationInterval_ = 1.0 / 60.0;
  double totalTime_ = 0;
  unsigned long frames_ = 0;
  Size frameSize_{720, 1280};
  float contentScaleFactor_ = 2.0f;
  std::vector<std::function<void()>> endOfFrameHooks_;
};

}  // namespace engine
